#pragma once
// Runs engine frames for the console. Each frame lasts the engine's frame time (1 /
// target frame rate), read anew before every frame since the game may change the
// target. No command runs more than maxFrames frames. Every frame a command runs goes
// through one(), which keeps the tally of how long the frames themselves took, so a
// bot's own round trips between commands never count as the game's time.
#include <cstdint>
#include <functional>

namespace sl {

class Engine;

class FrameRunner {
public:
    static constexpr std::int64_t maxFrames = 10'000'000;

    struct Tally {
        std::int64_t frames = 0;
        double seconds = 0;  // real time spent inside those frames
    };

    // One frame lasting `frameSeconds` of game time, timed into the tally.
    static void one(Engine& engine, double frameSeconds);
    // The frames run since the last take; the tally starts again from nothing.
    static Tally takeTally(Engine& engine);

    static void frames(Engine& engine, std::int64_t count);
    // At least one frame, then on until `seconds` of real time have passed.
    static void realSeconds(Engine& engine, double seconds);
    // Frames until done() holds after one (at least one frame); false when maxFrames
    // passed first.
    static bool until(Engine& engine, const std::function<bool()>& done);
};

}  // namespace sl
