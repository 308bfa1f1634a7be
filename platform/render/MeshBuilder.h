#pragma once
// Triangle meshes built from a shape and its size, centred on the origin:
//   box       size = full extents along x, y, z
//   cylinder  axis along y; size.x and size.z the diameters, size.y the height
//   sphere    size = diameters along x, y, z (an ellipsoid when they differ)
//   plane     in x and z, facing +y; size.x by size.z (size.y is ignored)
//   strip     a road along a path (StripGeometry); it has no size, so build() gives
//             nothing for it and strip() takes its own input
// Triangles wind counter-clockwise seen from outside (right-handed maths), and
// normals point outwards.
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "core/StripGeometry.h"
#include "render/MeshShape.h"

namespace sl {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // A colour per vertex, multiplied into the renderer's; empty: white everywhere. A
    // merged model keeps its parts' colours here, so one draw call takes them all.
    std::vector<glm::vec4> colors;
    size_t triangleCount() const { return indices.size() / 3; }
};

class MeshBuilder {
public:
    static constexpr int roundSegments = 24;  // around a cylinder or a sphere
    static constexpr int sphereRings = 12;    // pole to pole

    static MeshData build(MeshShape shape, const Vec3& size);
    static MeshData box(const Vec3& size);
    // With fewer sides where it is seen from afar or should look cut.
    static MeshData cylinder(const Vec3& size, int segments = roundSegments);
    static MeshData sphere(const Vec3& size);
    static MeshData plane(const Vec3& size);
    static MeshData strip(const StripInput& in);
};

}  // namespace sl
