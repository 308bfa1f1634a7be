#pragma once
// Which pointer a UI event comes from: the mouse, or one finger on a touch screen.
// Fingers carry the platform's own ids (SDL's finger ids); the mouse has one id of
// its own, chosen out of the way of theirs.
#include <cstdint>
#include <limits>

namespace sl {

using PointerId = std::int64_t;

inline constexpr PointerId mousePointer = std::numeric_limits<PointerId>::min();

}  // namespace sl
