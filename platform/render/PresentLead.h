#pragma once
// How long before its due time a held picture's swap should start, so that its copy
// is done by the due time rather than a copy's length after it; the swap is then held
// to the due time (FramePacer::holdUntilDue), as a display's refresh holds it, and
// the pictures go up a period apart however long each copy took. Twice the longest of
// the last second's copies, so that even a copy longer than any before it (one comes
// every few seconds) is done in time. A long lead costs the frames nothing: a frame
// whose work runs into it swaps as soon as it is done, and is on time if its copy
// ends by the due time. Never more than `most`, for a display whose copies are slow.
//
//   lead.add(copyTook);          // after every swap of a held picture
//   pacer.waitForNext(period, lead.lead());
#include <array>
#include <chrono>
#include <cstddef>

namespace sl {

class PresentLead {
public:
    using Duration = std::chrono::steady_clock::duration;
    static constexpr size_t kept = 60;
    static constexpr Duration most = std::chrono::milliseconds(4);

    void add(Duration swap);
    Duration lead() const;

private:
    std::array<Duration, kept> swaps_{};
    size_t next_ = 0;
};

}  // namespace sl
