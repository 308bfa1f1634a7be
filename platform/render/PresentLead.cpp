#include "render/PresentLead.h"

#include <algorithm>

namespace sl {

void PresentLead::add(Duration swap) {
    swaps_[next_] = std::max(swap, Duration::zero());
    next_ = (next_ + 1) % kept;
}

PresentLead::Duration PresentLead::lead() const {
    // Slots not yet filled hold zero, which is no lead.
    const Duration longest = *std::max_element(swaps_.begin(), swaps_.end());
    return std::min(2 * longest, most);
}

}  // namespace sl
