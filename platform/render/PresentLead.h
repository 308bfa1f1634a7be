#pragma once
// How long before its due time a held picture's swap should start, so that it is up
// on the due time rather than a swap's copy after it; the next frame then starts on
// time too and has its whole period. The median of the last swaps, so that one slow
// copy does not move every picture after it; never more than `most`.
//
//   lead.add(swapTook);          // after every swap of a held picture
//   pacer.waitForNext(period, lead.lead());
#include <array>
#include <chrono>
#include <cstddef>

namespace sl {

class PresentLead {
public:
    using Duration = std::chrono::steady_clock::duration;
    static constexpr size_t kept = 15;
    static constexpr Duration most = std::chrono::milliseconds(2);

    void add(Duration swap);
    Duration lead() const;

private:
    std::array<Duration, kept> swaps_{};
    size_t count_ = 0, next_ = 0;
};

}  // namespace sl
