#pragma once
// Where a ray met a collision shape.
#include "core/Math.h"

namespace sl {

class Collider;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;  // from the ray's start
    Collider* collider = nullptr;
};

}  // namespace sl
