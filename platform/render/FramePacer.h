#pragma once
// Paces a real-time frame loop to the target frame rate. Frames are due on a fixed
// schedule (start + n × period), so sleep overshoot does not add up into a slower
// rate; a frame that runs late moves the schedule on rather than bursting to catch up.
//
//   FramePacer pacer;
//   for (;;) { const double real = pacer.beginFrame(); engine.runFrame(real);
//              pacer.waitForNext(engine.frameSeconds()); }
#include <chrono>
#include <functional>

namespace sl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // The real clock and sleep by default; tests hand in their own to stay exact under load.
    explicit FramePacer(Now now = Clock::now, SleepUntil sleepUntil = sleepUntilOnThisThread);

    // Marks the start of a frame; returns the real seconds since the previous start
    // (`firstFrame` for the first one).
    double beginFrame(double firstFrame = 1.0 / 60);
    // Sleeps until the next frame is due, `period` seconds after this one's due time,
    // less `lead` (the time the picture takes to go up once asked); the schedule itself
    // stays on the due times.
    void waitForNext(double period, Clock::duration lead = Clock::duration::zero());
    // Sleeps until that due time itself, when it has not come yet: a swap that started
    // a lead early returns on its due time, as a swap held to a display's refresh does.
    void holdUntilDue();

    // The due time of the frame that waitForNext last waited for, for tests.
    Clock::time_point nextDue() const { return due_; }

private:
    static constexpr std::chrono::microseconds awakeBeforeDue{150};
    static void sleepUntilOnThisThread(Clock::time_point when);

    Now now_;
    SleepUntil sleepUntil_;
    bool started_ = false;
    Clock::time_point lastStart_{};
    Clock::time_point due_{};  // when the current frame was due
};

}  // namespace sl
