// The browser's side of FrameLoop.h: one frame per animation frame of the page.
#include "render/FrameLoop.h"

#include <emscripten.h>

#include "core/Engine.h"
#include "render/FramePacer.h"

namespace sl {
namespace {

struct Loop {
    Engine& engine;
    std::function<bool()> keepGoing;
    FramePacer pacer;  // measures the real time between animation frames
};

void step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (!loop->keepGoing()) {
        emscripten_cancel_main_loop();
        delete loop;
        return;
    }
    loop->engine.runFrame(loop->pacer.beginFrame(loop->engine.frameSeconds()));
}

}  // namespace

void FrameLoop::run(Engine& engine, Renderer*, std::function<bool()> keepGoing) {
    // The browser presents when control goes back to it, so there is nothing to hold.
    auto* loop = new Loop{engine, std::move(keepGoing), FramePacer()};
    // 0: the browser's own frame rate (requestAnimationFrame); true: unwinds this call,
    // and the page's event loop runs the frames from here on.
    emscripten_set_main_loop_arg(step, loop, 0, true);
}

}  // namespace sl
