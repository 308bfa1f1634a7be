#pragma once
// Draws a shape built from data (see MeshBuilder) in a colour, optionally textured
// (a name under the assets' Textures/ folder, ".png" implied). castShadow puts a
// soft contact shadow on what lies below it. Switched off, it draws nothing.
#include <string>
#include <utility>

#include "core/Reflect.h"
#include "render/MeshShape.h"

namespace sl {

class MeshRenderer : public Component {
    SL_COMPONENT(MeshRenderer)
public:
    MeshShape shape() const { return shape_; }
    const Vec3& size() const { return size_; }
    void setShape(MeshShape shape, const Vec3& size) { shape_ = shape, size_ = size; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    const std::string& texture() const { return texture_; }
    void setTexture(std::string name) { texture_ = std::move(name); }
    bool castShadow() const { return castShadow_; }
    void setCastShadow(bool on) { castShadow_ = on; }

    // Its corners in world space: the box around its shape, through the transform.
    void worldBounds(Vec3& min, Vec3& max) const;

private:
    MeshShape shape_ = MeshShape::Box;
    Vec3 size_{1};
    Color color_{1, 1, 1, 1};
    std::string texture_;
    bool castShadow_ = false;
};

}  // namespace sl
