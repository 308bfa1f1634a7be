/*
 * Gives a capsule collider its reflected radius and height and builds an upright Bullet capsule
 * from them, rebuilding when either changes.
 */
#include "physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "core/ClassBuilder.h"
#include "physics/ColliderShape.h"

namespace sl {

SL_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::reflect(ClassBuilder<CapsuleCollider>& c) {
    reflectCollider(c);
    c.field("radius", &CapsuleCollider::radius_, FieldRule::positive)
        .field("height", &CapsuleCollider::height_, FieldRule::positive);
}

void CapsuleCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    rebuild();
}

void CapsuleCollider::setHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    rebuild();
}

std::unique_ptr<ColliderShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // A capsule stays round, so the larger of the x and z scales widens it both ways.
    const float r = std::abs(radius_) * std::max(s.x, s.z);
    const float h = std::abs(height_) * s.y;
    // Bullet's height excludes the caps: r 0.5 and h 2 leave 1. When h is under 2r the result is
    // 0, a sphere of radius r.
    return std::make_unique<ColliderShape>(std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r)));
}

}  // namespace sl
