#pragma once
// The game's view of the engine clocks.
#include <cstdint>

namespace sl {

class Time {
public:
    static float deltaTime();          // scaled duration of this frame
    static float unscaledDeltaTime();  // real duration of this frame
    static double time();              // scaled seconds since start
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
};

}  // namespace sl
