#pragma once
// How long the GPU took over each frame, from WebGL 2's timer queries
// (EXT_disjoint_timer_query_webgl2). A page's present returns before the GPU process
// has drawn anything, and a finish there only flushes, so this is the one measure of
// what a picture costs that does not stall the pipeline. Results come a few frames
// late; a frame the GPU was disturbed in (a disjoint) gives none.
//
//   GpuFrameTimer timer;  if (!timer.available()) ...
//   timer.begin();  draw the frame  timer.end();
//   while (auto s = timer.collect()) use *s;
#include <array>
#include <cstddef>
#include <optional>

namespace sl {

class GpuFrameTimer {
public:
    GpuFrameTimer();
    ~GpuFrameTimer();
    GpuFrameTimer(const GpuFrameTimer&) = delete;
    GpuFrameTimer& operator=(const GpuFrameTimer&) = delete;

    bool available() const { return available_; }
    // False when this frame goes unmeasured (no timer, or every query still in flight).
    bool begin();
    void end();
    // The GPU seconds of the oldest frame whose result is in, if any.
    std::optional<double> collect();

private:
    static constexpr size_t slots = 6;  // frames in flight at most
    bool available_ = false;
    std::array<unsigned, slots> queries_{};
    size_t next_ = 0, pending_ = 0;  // the ring: pending_ ended, not yet collected
    bool running_ = false;
};

}  // namespace sl
