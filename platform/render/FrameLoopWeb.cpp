// The browser's side of FrameLoop.h: one frame per animation frame of the page.
#include "render/FrameLoop.h"

#include <emscripten.h>

#include <chrono>
#include <optional>

#include "web/GpuFrameTimer.h"
#include "core/Engine.h"
#include "render/FramePacer.h"
#include "render/PageFrameCost.h"
#include "render/Renderer.h"

namespace sl {
namespace {

using Clock = std::chrono::steady_clock;

struct Loop {
    Engine& engine;
    Renderer* renderer;
    std::function<bool()> keepGoing;
    FramePacer pacer;  // measures the real time between animation frames
    GpuFrameTimer gpu;
    std::optional<Clock::time_point> lastStart;
    double lastGpu = 0;  // the latest frame's GPU seconds that came in
};

void feedRenderScale(Loop& loop, double cpuSeconds, double interval) {
    while (const auto gpuSeconds = loop.gpu.collect()) loop.lastGpu = *gpuSeconds;
    loop.renderer->addFrameWork(PageFrameCost::of(cpuSeconds, loop.lastGpu, interval, loop.engine.frameSeconds()));
}

void step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (!loop->keepGoing()) {
        emscripten_cancel_main_loop();
        delete loop;
        return;
    }
    const auto start = Clock::now();
    const double interval = loop->lastStart ? std::chrono::duration<double>(start - *loop->lastStart).count() : 0;
    loop->lastStart = start;
    loop->gpu.begin();
    loop->engine.runFrame(loop->pacer.beginFrame(loop->engine.frameSeconds()));
    loop->gpu.end();
    if (loop->renderer) feedRenderScale(*loop, std::chrono::duration<double>(Clock::now() - start).count(), interval);
}

}  // namespace

void FrameLoop::run(Engine& engine, Renderer* renderer, std::function<bool()> keepGoing) {
    // The browser presents when control goes back to it: the time up to the present is
    // only the commands handed over, so the render scale follows PageFrameCost's.
    auto* loop = new Loop{engine, renderer, std::move(keepGoing), FramePacer(), GpuFrameTimer(), std::nullopt, 0};
    if (renderer) renderer->measureWorkElsewhere();
    // 0: the browser's own frame rate (requestAnimationFrame); true: unwinds this call,
    // and the page's event loop runs the frames from here on.
    emscripten_set_main_loop_arg(step, loop, 0, true);
}

}  // namespace sl
