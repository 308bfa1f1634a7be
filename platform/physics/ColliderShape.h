#pragma once
// A Bullet collision shape together with the data it points into (a triangle mesh's
// vertices and indices), so that both live and die together.
#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace sl {

class ColliderShape {
public:
    explicit ColliderShape(std::unique_ptr<btCollisionShape> shape);
    // A static triangle mesh; vertices as x y z triples, three indices a triangle.
    ColliderShape(std::vector<float> vertices, std::vector<int> indices);
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape& shape() const { return *shape_; }

private:
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::unique_ptr<btCollisionShape> shape_;
};

}  // namespace sl
