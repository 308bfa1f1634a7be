#pragma once
// The engine's clocks. Each frame has a real duration; its scaled duration is that
// times the time scale. Routines, delayed calls and physics count scaled time.
#include <cstdint>

namespace sl {

class FrameClock {
public:
    // A long stall (a dragged window, a debugger) must not throw the world forward.
    static constexpr double maxScaledDelta = 0.25;

    void advance(double realSeconds);

    double deltaTime() const { return delta_; }
    double unscaledDeltaTime() const { return realDelta_; }
    double time() const { return scaled_; }
    double realtime() const { return real_; }
    std::uint64_t frame() const { return frame_; }
    float timeScale() const { return timeScale_; }
    // Negative or non-finite scales are refused (and reported by the caller).
    bool setTimeScale(float scale);

private:
    double delta_ = 0;
    double realDelta_ = 0;
    double scaled_ = 0;
    double real_ = 0;
    std::uint64_t frame_ = 0;
    float timeScale_ = 1;
};

}  // namespace sl
