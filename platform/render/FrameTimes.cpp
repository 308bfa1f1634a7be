/*
 * Records work and interval times in two lists and empties both when they are taken, raw or as a
 * summary in milliseconds.
 */
#include "render/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl {

void FrameTimes::add(double workSeconds, double intervalSeconds) {
    work_.push_back(workSeconds);
    // A skipped interval leaves this list shorter than work_, so equal indices need not mean the
    // same frame.
    if (!fresh_ && intervalSeconds >= 0) intervals_.push_back(intervalSeconds);
    fresh_ = false;
    keepBounded();
}

void FrameTimes::keepBounded() {
    // Halving at the bound keeps the cost of dropping old samples small and rare.
    for (auto* v : {&work_, &intervals_})
        if (v->size() > maxSamples) v->erase(v->begin(), v->begin() + std::ptrdiff_t(maxSamples / 2));
}

// Works on its own copy, because nth_element reorders it and the recorded lists must stay in frame
// order.
double FrameTimes::percentile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    // Ranks count from 1: for 10 samples, q 0.5 gives rank 5, index 4, and q 0.99 gives rank 10,
    // index 9.
    const size_t rank = size_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(samples.size())));
    const size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(index), samples.end());
    return samples[index];
}

FrameTimes::Summary FrameTimes::take() {
    Summary s;
    s.frames = work_.size();
    const auto ms = [](double seconds) { return seconds * 1000; };
    s.workMedian = ms(percentile(work_, 0.5));
    s.workP99 = ms(percentile(work_, 0.99));
    s.workMax = ms(percentile(work_, 1));
    s.intervalMedian = ms(percentile(intervals_, 0.5));
    s.intervalP99 = ms(percentile(intervals_, 0.99));
    s.intervalMax = ms(percentile(intervals_, 1));
    takeSamples();
    return s;
}

FrameTimes::Samples FrameTimes::takeSamples() {
    Samples s{std::exchange(work_, {}), std::exchange(intervals_, {})};
    fresh_ = true;
    return s;
}

}  // namespace sl
