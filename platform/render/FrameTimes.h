#pragma once
// What the presented frames took, for benchmarks and the console: each frame's work
// (from its input phase to the end of its buffer swap) and the interval between
// consecutive swaps. Samples pile up until taken; the oldest go past a bound, so a
// long session never grows without end.
#include <cstddef>
#include <vector>

namespace sl {

class FrameTimes {
public:
    struct Summary {
        size_t frames = 0;
        double workMedian = 0, workP99 = 0, workMax = 0;          // milliseconds
        double intervalMedian = 0, intervalP99 = 0, intervalMax = 0;
    };

    // Each frame's own figures, in seconds, in the order they came.
    struct Samples {
        std::vector<double> work, intervals;
    };

    static constexpr size_t maxSamples = 100'000;

    // One frame: its work and the time since the swap before it (seconds; negative
    // for the very first frame). The first interval after a take is left out: it
    // spans whatever happened between the two.
    void add(double workSeconds, double intervalSeconds);
    // The samples so far, summed up; the record starts empty again.
    Summary take();
    // The samples so far as they are; the record starts empty again, as after take().
    Samples takeSamples();

    // The value at fraction q (0..1) of the sorted samples, nearest rank; 0 when empty.
    static double percentile(std::vector<double> samples, double q);

private:
    void keepBounded();

    std::vector<double> work_, intervals_;
    bool fresh_ = true;  // nothing added since the last take
};

}  // namespace sl
