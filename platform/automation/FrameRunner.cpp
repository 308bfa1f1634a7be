#include "automation/FrameRunner.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/Engine.h"

namespace sl {

void FrameRunner::one(Engine& engine, double frameSeconds) {
    const auto start = std::chrono::steady_clock::now();
    engine.runFrame(frameSeconds);
    // Kept by the engine, so two engines (or two tests) never share one.
    FrameRunner::Tally& tally = engine.service<FrameRunner::Tally>();
    ++tally.frames;
    tally.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

FrameRunner::Tally FrameRunner::takeTally(Engine& engine) { return std::exchange(engine.service<Tally>(), {}); }

void FrameRunner::frames(Engine& engine, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) one(engine, engine.frameSeconds());
}

void FrameRunner::realSeconds(Engine& engine, double seconds) {
    // Sums of frame times are not exact (60 × 1/60 may fall short of 1 by an ulp),
    // so a wait that is within a hair of done is done.
    const double slack = 1e-9 * std::max(1.0, seconds);
    double elapsed = 0;
    std::int64_t n = 0;
    do {
        const double frame = engine.frameSeconds();
        one(engine, frame);
        elapsed += frame;
    } while (elapsed + slack < seconds && ++n < maxFrames);
}

bool FrameRunner::until(Engine& engine, const std::function<bool()>& done) {
    for (std::int64_t n = 0; n < maxFrames; ++n) {
        one(engine, engine.frameSeconds());
        if (done()) return true;
    }
    return false;
}

}  // namespace sl
