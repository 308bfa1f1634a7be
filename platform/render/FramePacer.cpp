#include "render/FramePacer.h"

#include <thread>
#include <utility>

namespace sl {

FramePacer::FramePacer(Now now, SleepUntil sleepUntil) : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void FramePacer::sleepUntilOnThisThread(Clock::time_point when) { std::this_thread::sleep_until(when); }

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

void FramePacer::waitForNext(double period) {
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    Clock::time_point next = due_ + step;
    const Clock::time_point now = now_();
    // More than a frame behind: start again from now instead of rushing frames out.
    if (now > next + step) next = now;
    sleepUntil_(next);
    due_ = next;
}

}  // namespace sl
