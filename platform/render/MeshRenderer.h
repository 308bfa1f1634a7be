#pragma once
// Draws a shape built from data (see MeshBuilder) in a colour, optionally textured
// (a name under the assets' Textures/ folder, ".png" implied). With a material, the
// colour and texture are the material's, shared with every renderer that holds it;
// its own colour and texture wait until the material is taken off. castShadow puts
// a soft contact shadow on what lies below it. Switched off, it draws nothing.
#include <memory>
#include <string>
#include <utility>

#include "core/Reflect.h"
#include "render/Material.h"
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
    float tiling() const { return material_ ? material_->tiling() : 0.0f; }
    // Its own colour and texture.
    void setColor(const Color& color) { color_ = color; }
    void setTexture(std::string name) { texture_ = std::move(name); }
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    bool castShadow() const { return castShadow_; }
    void setCastShadow(bool on) { castShadow_ = on; }

    // Its corners in world space: the box around its shape, through the transform.
    void worldBounds(Vec3& min, Vec3& max) const;

private:
    MeshShape shape_ = MeshShape::Box;
    Vec3 size_{1};
    Color color_{1, 1, 1, 1};
    std::string texture_;
    std::shared_ptr<Material> material_;
    bool castShadow_ = false;
};

}  // namespace sl
