#pragma once
// A sphere of `radius` around `center`; a non-uniform scale uses its largest axis.
#include "core/Reflect.h"
#include "physics/Collider.h"

namespace sl {

class SphereCollider : public Collider {
    SL_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    std::unique_ptr<ColliderShape> makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace sl
