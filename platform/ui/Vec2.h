#pragma once
// Two-component vectors for UI placement: anchors, pivots, positions and sizes in
// reference units. Scene data writes them [x, y] (Vec2Codec.h).
#include <glm/vec2.hpp>

namespace sl {

using Vec2 = glm::vec2;

}  // namespace sl
