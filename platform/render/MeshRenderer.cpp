/*
 * Turns a renderer's stored shape data into bounds and, for a strip, into a mesh of its own.
 * setStrip replaces the road data and drops the earlier mesh; the next ownMesh call builds the new
 * one and records its extents, which localBounds reads. The other shapes get their bounds from the
 * size alone. The mesh, its extents and the built flag are mutable, so a const call such as
 * worldBounds can trigger the build.
 */
#include "render/MeshRenderer.h"

#include <limits>

#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "render/MaterialCodec.h"

namespace sl {

SL_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::reflect(ClassBuilder<MeshRenderer>& c) {
    c.field("shape", &MeshRenderer::shape_)
        .field("size", &MeshRenderer::size_)
        .field("color", &MeshRenderer::color_)
        .field("texture", &MeshRenderer::texture_)
        .field("material", &MeshRenderer::material_)
        .field("castShadow", &MeshRenderer::castShadow_)
        .field("path", &MeshRenderer::path_)
        .field("width", &MeshRenderer::width_)
        .field("bank", &MeshRenderer::bank_)
        .field("thickness", &MeshRenderer::thickness_)
        .field("across", &MeshRenderer::across_);
}

StripInput MeshRenderer::stripInput() const { return {path_, width_, bank_, thickness_, across_}; }

void MeshRenderer::setStrip(const StripInput& strip) {
    shape_ = MeshShape::Strip;
    path_ = strip.path, width_ = strip.width, bank_ = strip.bank, thickness_ = strip.thickness, across_ = strip.across;
    ownMesh_.reset();
    built_ = false;
}

const std::shared_ptr<const MeshData>& MeshRenderer::ownMesh() const {
    if (shape_ != MeshShape::Strip || built_) return ownMesh_;
    built_ = true;
    const StripInput in = stripInput();
    if (const std::string problem = StripGeometry::problem(in); !problem.empty()) {
        DebugLog::error("MeshRenderer on " + gameObject()->path() + ": " + problem);
        return ownMesh_;
    }
    auto mesh = std::make_shared<MeshData>(MeshBuilder::strip(in));
    // The box starts inside out, so the first vertex sets both corners; starting at zero would
    // keep the origin inside the box of a road far away from it.
    ownMin_ = Vec3(std::numeric_limits<float>::max());
    ownMax_ = -ownMin_;
    for (const MeshVertex& v : mesh->vertices) ownMin_ = glm::min(ownMin_, v.position), ownMax_ = glm::max(ownMax_, v.position);
    ownMesh_ = std::move(mesh);
    return ownMesh_;
}

void MeshRenderer::localBounds(Vec3& min, Vec3& max) const {
    if (shape_ == MeshShape::Strip) {
        // ownMesh() has to run before the corners are read, since it fills them.
        if (ownMesh())
            min = ownMin_, max = ownMax_;
        else
            min = max = Vec3(0);
        return;
    }
    max = size_ * 0.5f;
    // Size (4, 9, 2) gives a plane the corners (-2, 0, -1) and (2, 0, 1).
    if (shape_ == MeshShape::Plane) max.y = 0;
    min = -max;
}

void MeshRenderer::worldBounds(Vec3& min, Vec3& max) const { worldBounds(gameObject()->worldMatrix(), min, max); }

void MeshRenderer::worldBounds(const glm::mat4& m, Vec3& min, Vec3& max) const {
    Vec3 lo, hi;
    localBounds(lo, hi);
    transformBox(m, lo, hi, min, max);
}

}  // namespace sl
