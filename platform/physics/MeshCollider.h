#pragma once
// A static triangle mesh given as data: `vertices` in the object's space and
// `triangles`, three vertex indices per triangle. It never moves with a Rigidbody;
// on a moving object it is placed again where the object is at each physics step.
// Faulty data (a count not a multiple of three, an index out of range) is logged
// with the object's path and the collider stays without a shape.
//
// Instead of raw triangles it can take a road strip: `path`, `width`, optional `bank`
// and `thickness`, the same input a strip MeshRenderer draws (see StripGeometry).
// A path given wins over triangles; faulty strip data is logged the same way.
#include <vector>

#include "core/Reflect.h"
#include "core/StripGeometry.h"
#include "physics/Collider.h"

namespace sl {

class MeshCollider : public Collider {
    SL_COMPONENT(MeshCollider)
public:
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    void setStrip(const StripInput& strip);
    bool isStrip() const { return !path_.empty(); }
    const std::vector<Vec3>& path() const { return path_; }
    float width() const { return width_; }
    const Vec3& across() const { return across_; }
    std::unique_ptr<ColliderShape> makeShape(const Vec3& scale) const override;
    bool canMove() const override { return false; }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vec3> path_;
    float width_ = 0;
    std::vector<float> bank_;
    float thickness_ = StripInput{}.thickness;
    Vec3 across_{0};

    std::unique_ptr<ColliderShape> makeStrip(const Vec3& scale, const std::string& where) const;
};

}  // namespace sl
