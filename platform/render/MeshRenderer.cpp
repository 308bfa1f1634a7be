#include "render/MeshRenderer.h"

#include <limits>

namespace sl {

SL_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::reflect(ClassBuilder<MeshRenderer>& c) {
    c.field("shape", &MeshRenderer::shape_)
        .field("size", &MeshRenderer::size_)
        .field("color", &MeshRenderer::color_)
        .field("texture", &MeshRenderer::texture_)
        .field("material", &MeshRenderer::material_)
        .field("castShadow", &MeshRenderer::castShadow_);
}

void MeshRenderer::worldBounds(Vec3& min, Vec3& max) const {
    const glm::mat4 m = gameObject()->worldMatrix();
    Vec3 half = size_ * 0.5f;
    if (shape_ == MeshShape::Plane) half.y = 0;
    min = Vec3(std::numeric_limits<float>::max());
    max = -min;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1 ? 1 : -1) * half.x, (i & 2 ? 1 : -1) * half.y, (i & 4 ? 1 : -1) * half.z);
        const Vec3 w(m * glm::vec4(corner, 1));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}

}  // namespace sl
