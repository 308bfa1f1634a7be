#pragma once
// A box of `size` (full extents along the object's axes) around `center`.
#include "core/Reflect.h"
#include "physics/Collider.h"

namespace sl {

class BoxCollider : public Collider {
    SL_COMPONENT(BoxCollider)
public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    std::unique_ptr<ColliderShape> makeShape(const Vec3& scale) const override;

private:
    Vec3 size_{1};
};

}  // namespace sl
