/*
 * Wraps a finished Bullet shape, or builds a triangle mesh over arrays it owns.
 */
#include "physics/ColliderShape.h"

#include <btBulletCollisionCommon.h>

namespace sl {

ColliderShape::ColliderShape(std::unique_ptr<btCollisionShape> shape) : shape_(std::move(shape)) {}

ColliderShape::ColliderShape(std::vector<float> vertices, std::vector<int> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // Bullet keeps these pointers and copies nothing, so the arrays must already be in the members
    // and must not be resized afterwards.
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(int(indices_.size() / 3), indices_.data(), int(3 * sizeof(int)),
                                                         int(vertices_.size() / 3), vertices_.data(),
                                                         int(3 * sizeof(float)));
    shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

ColliderShape::~ColliderShape() = default;

}  // namespace sl
