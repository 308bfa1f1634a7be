#pragma once
// What a Rigidbody asks of its Bullet body; the world applies it again only when it
// changed (so fields set from scene data or the console take effect at the next step).
#include <array>

namespace sl {

struct RigidbodySettings {
    float mass = 1;
    bool isKinematic = false;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Position x y z, then rotation x y z, in world axes.
    std::array<bool, 6> locks{};
    bool operator==(const RigidbodySettings&) const = default;
};

}  // namespace sl
