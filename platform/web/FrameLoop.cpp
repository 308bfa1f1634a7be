// The browser's side of render/FrameLoop.h: one frame per animation frame of the page.
#include "render/FrameLoop.h"

#include <emscripten.h>

#include "render/FramePacer.h"

namespace sl {
namespace {

struct Loop {
    std::function<double()> period;
    std::function<bool(double)> frame;
    FramePacer pacer;  // measures the real time between animation frames
};

void step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (!loop->frame(loop->pacer.beginFrame(loop->period()))) {
        emscripten_cancel_main_loop();
        delete loop;
    }
}

}  // namespace

void FrameLoop::run(std::function<double()> period, std::function<bool(double)> frame) {
    auto* loop = new Loop{std::move(period), std::move(frame), FramePacer()};
    // 0: the browser's own frame rate (requestAnimationFrame); true: unwinds this call,
    // and the page's event loop runs the frames from here on.
    emscripten_set_main_loop_arg(step, loop, 0, true);
}

}  // namespace sl
