/*
 * Gives a collider the form of a Bullet sphere, sized from its radius and the scale passed in.
 */
#include "physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "core/ClassBuilder.h"
#include "physics/ColliderShape.h"

namespace sl {

SL_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::reflect(ClassBuilder<SphereCollider>& c) {
    reflectCollider(c);
    c.field("radius", &SphereCollider::radius_, FieldRule::positive);
}

void SphereCollider::setRadius(float radius) {
    // Setting the same radius again does not cause a rebuild.
    if (radius_ == radius) return;
    radius_ = radius;
    rebuild();
}

std::unique_ptr<ColliderShape> SphereCollider::makeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // A Bullet sphere has a single radius, and mirrored scales must not make it negative: radius
    // 0.5 at scale (-2, 1, 3) gives 1.5.
    const float r = std::abs(radius_) * std::max(s.x, std::max(s.y, s.z));
    return std::make_unique<ColliderShape>(std::make_unique<btSphereShape>(r));
}

}  // namespace sl
