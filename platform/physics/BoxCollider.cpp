/*
 * Gives a box collider its reflected size and builds the matching Bullet shape; a changed size
 * triggers a rebuild.
 */
#include "physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "core/ClassBuilder.h"
#include "physics/BulletConvert.h"
#include "physics/ColliderShape.h"

namespace sl {

SL_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::reflect(ClassBuilder<BoxCollider>& c) {
    reflectCollider(c);
    c.field("size", &BoxCollider::size_, FieldRule::positiveEach);
}

void BoxCollider::setSize(const Vec3& size) {
    if (size_ == size) return;
    size_ = size;
    rebuild();
}

std::unique_ptr<ColliderShape> BoxCollider::makeShape(const Vec3& scale) const {
    // Bullet takes half extents, and abs keeps a mirrored scale from making them negative: size 2
    // at scale -3 gives 3.
    const Vec3 half = glm::abs(size_ * scale) * 0.5f;
    return std::make_unique<ColliderShape>(std::make_unique<btBoxShape>(bullet::toBt(half)));
}

}  // namespace sl
