#include "render/FrameLoop.h"

#include "render/FramePacer.h"

namespace sl {

void FrameLoop::run(std::function<double()> period, std::function<bool(double)> frame) {
    // Frames fall due on a fixed schedule, so sleep overshoot does not slow the rate.
    FramePacer pacer;
    for (;;) {
        const double real = pacer.beginFrame(period());
        if (!frame(real)) return;
        pacer.waitForNext(period());
    }
}

}  // namespace sl
