// The browser's side of render/FrameLoop.h: one frame per animation frame of the page.
#include "render/FrameLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "GpuFrameTimer.h"
#include "core/Engine.h"
#include "render/FramePacer.h"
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

// Frames further apart than this share of the budget: the browser is not keeping up.
constexpr double missedFrames = 1.25;

// What a frame cost, for the render scale. The page's thread and the GPU work side by
// side, so it is the slower of the two where the browser keeps the frame rate; where it
// does not, something the frame cannot see held it up (a software rasteriser in
// the GPU process, whose timer queries see only the commands): the time between frames.
// A drop the pixels were not to blame for is taken back by the scale itself.
void feedRenderScale(Loop& loop, double cpuSeconds, double interval) {
    while (const auto gpuSeconds = loop.gpu.collect()) loop.lastGpu = *gpuSeconds;
    const double budget = loop.engine.frameSeconds();
    const double work = interval > missedFrames * budget ? interval : std::max(cpuSeconds, loop.lastGpu);
    loop.renderer->addFrameWork(work);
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
    // only the commands handed over, so the render scale follows feedRenderScale's.
    auto* loop = new Loop{engine, renderer, std::move(keepGoing), FramePacer(), GpuFrameTimer(), std::nullopt, 0};
    if (renderer) renderer->measureWorkElsewhere();
    // 0: the browser's own frame rate (requestAnimationFrame); true: unwinds this call,
    // and the page's event loop runs the frames from here on.
    emscripten_set_main_loop_arg(step, loop, 0, true);
}

}  // namespace sl
