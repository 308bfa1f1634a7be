#pragma once
// Runs engine frames for the console. Each frame lasts the engine's frame time (1 /
// target frame rate), read anew before every frame since the game may change the
// target. No command runs more than maxFrames frames.
#include <cstdint>
#include <functional>

namespace sl {

class Engine;

class FrameRunner {
public:
    static constexpr std::int64_t maxFrames = 10'000'000;

    static void frames(Engine& engine, std::int64_t count);
    // At least one frame, then on until `seconds` of real time have passed.
    static void realSeconds(Engine& engine, double seconds);
    // Frames until done() holds after one (at least one frame); false when maxFrames
    // passed first.
    static bool until(Engine& engine, const std::function<bool()>& done);
};

}  // namespace sl
