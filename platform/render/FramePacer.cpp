#include "render/FramePacer.h"

#include <thread>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif

namespace sl {

FramePacer::FramePacer(Now now, SleepUntil sleepUntil) : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

// A picture that goes up a little late or early shows as an uneven interval, so the
// wake-up is made exact: no timer slack (Linux lets a sleep run 50 µs long by default)
// and the last stretch waited out awake, which costs about a hundredth of a core.
void FramePacer::sleepUntilOnThisThread(Clock::time_point when) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    thread_local const bool exact = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)exact;
#endif
    std::this_thread::sleep_until(when - awakeBeforeDue);
    while (Clock::now() < when) {
    }
}

double FramePacer::beginFrame(double firstFrame) {
    const Clock::time_point now = now_();
    double real = firstFrame;
    if (started_)
        real = std::chrono::duration<double>(now - lastStart_).count();
    else
        due_ = now;
    started_ = true;
    lastStart_ = now;
    return real;
}

void FramePacer::waitForNext(double period, Clock::duration lead) {
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    Clock::time_point next = due_ + step;
    const Clock::time_point now = now_();
    // More than a frame behind: start again from now instead of rushing frames out.
    if (now > next + step) next = now;
    sleepUntil_(next - lead);
    due_ = next;
}

void FramePacer::holdUntilDue() {
    if (now_() < due_) sleepUntil_(due_);
}

}  // namespace sl
