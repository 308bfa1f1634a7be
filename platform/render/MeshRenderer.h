#pragma once
// Draws a shape built from data (see MeshBuilder) in a colour, optionally textured
// (a name under the assets' Textures/ folder, ".png" implied). With a material, the
// colour and texture are the material's, shared with every renderer that holds it;
// its own colour and texture wait until the material is taken off. castShadow puts
// a soft contact shadow on what lies below it. Switched off, it draws nothing.
//
// The strip shape has no size: it is a road laid along `path` (points in the object's
// space), `width` wide, rolled by `bank` (degrees per point, or none) over a slab
// `thickness` deep (see StripGeometry). Its mesh is built once, when the renderer is
// created, and carries its own texture coordinates along the road, so a material's
// world tiling does not apply to it. Faulty strip data is logged with the object's
// path and the renderer draws nothing.
#include <memory>
#include <string>
#include <utility>

#include "core/Reflect.h"
#include "render/Material.h"
#include "render/MeshBuilder.h"
#include "render/MeshShape.h"

namespace sl {

class MeshRenderer : public Component {
    SL_COMPONENT(MeshRenderer)
public:
    MeshShape shape() const { return shape_; }
    const Vec3& size() const { return size_; }
    void setShape(MeshShape shape, const Vec3& size) { shape_ = shape, size_ = size; }
    // What it is drawn with: the material's when it has one.
    const Color& color() const { return material_ ? material_->color() : color_; }
    const std::string& texture() const { return material_ ? material_->mainTexture() : texture_; }
    float tiling() const { return shape_ == MeshShape::Strip ? 0.0f : material_ ? material_->tiling() : 0.0f; }
    // Its own colour and texture.
    void setColor(const Color& color) { color_ = color; }
    void setTexture(std::string name) { texture_ = std::move(name); }
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    bool castShadow() const { return castShadow_; }
    void setCastShadow(bool on) { castShadow_ = on; }

    // Makes it a strip along this road.
    void setStrip(const StripInput& strip);
    // The strip's mesh; null for the other shapes and for faulty strip data.
    const std::shared_ptr<const MeshData>& ownMesh() const;

    // Its corners in world space: the box around its shape, through the transform.
    void worldBounds(Vec3& min, Vec3& max) const;
    // The same through a world matrix the caller already has.
    void worldBounds(const glm::mat4& world, Vec3& min, Vec3& max) const;

    void awake() override { ownMesh(); }

private:
    StripInput stripInput() const;
    void localBounds(Vec3& min, Vec3& max) const;

    MeshShape shape_ = MeshShape::Box;
    Vec3 size_{1};
    Color color_{1, 1, 1, 1};
    std::string texture_;
    std::shared_ptr<Material> material_;
    bool castShadow_ = false;
    std::vector<Vec3> path_;
    float width_ = 0;
    std::vector<float> bank_;
    float thickness_ = StripInput{}.thickness;
    Vec3 across_{0};
    // Built on first use; `built_` keeps a faulty strip from being tried (and logged) again.
    mutable std::shared_ptr<const MeshData> ownMesh_;
    mutable bool built_ = false;
    mutable Vec3 ownMin_{0}, ownMax_{0};
};

}  // namespace sl
