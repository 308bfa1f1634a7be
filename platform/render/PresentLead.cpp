#include "render/PresentLead.h"

#include <algorithm>

namespace sl {

void PresentLead::add(Duration swap) {
    swaps_[next_] = std::max(swap, Duration::zero());
    next_ = (next_ + 1) % kept;
    count_ = std::min(count_ + 1, kept);
}

PresentLead::Duration PresentLead::lead() const {
    if (count_ == 0) return Duration::zero();
    std::array<Duration, kept> sorted = swaps_;
    const auto end = sorted.begin() + std::ptrdiff_t(count_);
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(count_ / 2), end);
    return std::min(sorted[count_ / 2], most);
}

}  // namespace sl
