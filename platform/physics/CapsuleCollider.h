#pragma once
// A capsule along the object's up axis: `height` is its full length, caps included
// (never less than the diameter), `radius` that of its caps; the radius scales with
// the larger of the x and z scales, the height with y.
#include "core/Reflect.h"
#include "physics/Collider.h"

namespace sl {

class CapsuleCollider : public Collider {
    SL_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    std::unique_ptr<ColliderShape> makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
};

}  // namespace sl
