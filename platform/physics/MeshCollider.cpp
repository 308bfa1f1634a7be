/*
 * Turns a component's reflected data into a Bullet triangle mesh, from a road strip or from raw
 * vertices and indices. PhysicsWorld asks for the shape through makeShape when the collider is
 * added; setStrip and setMesh replace the data and rebuild, which acts only while the collider is
 * registered. The data is checked before anything is built, and a null result leaves the collider
 * registered with nothing to touch.
 */
#include "physics/MeshCollider.h"

#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "physics/ColliderShape.h"

namespace sl {

SL_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::reflect(ClassBuilder<MeshCollider>& c) {
    reflectCollider(c);
    c.field("vertices", &MeshCollider::vertices_)
        .field("triangles", &MeshCollider::triangles_)
        .field("path", &MeshCollider::path_)
        .field("width", &MeshCollider::width_)
        .field("bank", &MeshCollider::bank_)
        .field("thickness", &MeshCollider::thickness_)
        .field("across", &MeshCollider::across_);
}

void MeshCollider::setStrip(const StripInput& strip) {
    path_ = strip.path, width_ = strip.width, bank_ = strip.bank, thickness_ = strip.thickness, across_ = strip.across;
    rebuild();
}

std::unique_ptr<ColliderShape> MeshCollider::makeStrip(const Vec3& scale, const std::string& where) const {
    const StripInput in{path_, width_, bank_, thickness_, across_};
    if (const std::string problem = StripGeometry::problem(in); !problem.empty()) {
        DebugLog::error(where + problem);
        return nullptr;
    }
    const StripMesh strip = StripGeometry::build(in);
    std::vector<float> flat;
    flat.reserve(strip.vertices.size() * 3);
    for (const StripVertex& v : strip.vertices) {
        // The scale is baked into the vertices, as the transform PhysicsWorld gives the object
        // holds only rotation and position: x = 3 at scale 2 is stored as 6.
        const Vec3 s = v.position * scale;
        flat.insert(flat.end(), {s.x, s.y, s.z});
    }
    return std::make_unique<ColliderShape>(std::move(flat), std::vector<int>(strip.indices.begin(), strip.indices.end()));
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    rebuild();
}

std::unique_ptr<ColliderShape> MeshCollider::makeShape(const Vec3& scale) const {
    const std::string where = "MeshCollider on " + gameObject()->path() + ": ";
    if (isStrip()) return makeStrip(scale, where);
    if (triangles_.empty() && width_ == 0) return nullptr;  // not filled in yet
    // A width with neither path nor triangles is taken for an unfinished strip, so the message
    // comes from the strip check.
    if (triangles_.empty()) {
        DebugLog::error(where + StripGeometry::problem({path_, width_, bank_, thickness_, across_}));
        return nullptr;
    }
    if (triangles_.size() % 3 != 0) {
        DebugLog::error(where + "triangles holds " + std::to_string(triangles_.size()) +
                        " indices, not a multiple of three");
        return nullptr;
    }
    // Bullet reads vertices through these indices without checking them, so a bad one must stop
    // here. With 4 vertices, 0 to 3 pass while -1 and 4 are refused.
    for (size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] < 0 || size_t(triangles_[i]) >= vertices_.size()) {
            DebugLog::error(where + "triangles[" + std::to_string(i) + "] = " + std::to_string(triangles_[i]) +
                            " is not a vertex index (there are " + std::to_string(vertices_.size()) + ")");
            return nullptr;
        }
    std::vector<float> flat;
    flat.reserve(vertices_.size() * 3);
    for (const Vec3& v : vertices_) {
        const Vec3 s = v * scale;
        flat.insert(flat.end(), {s.x, s.y, s.z});
    }
    return std::make_unique<ColliderShape>(std::move(flat), triangles_);
}

}  // namespace sl
