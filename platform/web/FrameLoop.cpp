// The browser's side of render/FrameLoop.h: one frame per animation frame of the page.
#include "render/FrameLoop.h"

#include <emscripten.h>

#include "core/Engine.h"
#include "render/FramePacer.h"
#include "render/Renderer.h"

namespace sl {
namespace {

struct Loop {
    Engine& engine;
    Renderer* renderer;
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
    // Held frames end in a finish, which waits for the browser's GPU process: the work
    // measured then is what the picture cost, and the render scale can follow it.
    if (loop->renderer) loop->renderer->presentHeld();
}

}  // namespace

void FrameLoop::run(Engine& engine, Renderer* renderer, std::function<bool()> keepGoing) {
    // The browser presents when control goes back to it; without the finish the frame
    // would measure only the commands' submission, never over budget.
    if (renderer) renderer->holdPresents(true);
    auto* loop = new Loop{engine, renderer, std::move(keepGoing), FramePacer()};
    // 0: the browser's own frame rate (requestAnimationFrame); true: unwinds this call,
    // and the page's event loop runs the frames from here on.
    emscripten_set_main_loop_arg(step, loop, 0, true);
}

}  // namespace sl
