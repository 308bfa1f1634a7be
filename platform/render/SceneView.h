#pragma once
// What one frame draws, worked out on the CPU from the scene: the drawing camera,
// the light, the visible renderers grouped into instanced batches (one draw call per
// shape, size, texture and tiling) and the contact shadows. Building it needs no GL, so tests
// check it directly.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/Math.h"
#include "render/MeshShape.h"

namespace sl {

class Camera;
class Engine;

// One drawn copy of a mesh; the layout the lit shader's instance attributes expect.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::mat3 normalMatrix;
};

struct MeshKey {
    MeshShape shape = MeshShape::Box;
    Vec3 size{1};
    std::string texture;
    float tiling = 0;  // world units per texture repeat; 0: the mesh's own UVs
    bool operator<(const MeshKey& o) const {
        return std::tie(shape, size.x, size.y, size.z, texture, tiling) <
               std::tie(o.shape, o.size.x, o.size.y, o.size.z, o.texture, o.tiling);
    }
};

struct SceneView {
    // The live, enabled camera that draws: highest depth, then last in scene order.
    static const Camera* drawingCamera(const Engine& engine);
    static SceneView build(const Engine& engine, float aspect);

    bool hasCamera = false;
    glm::mat4 viewProjection{1};
    Vec3 cameraPosition{0};
    Vec3 skyTop{0}, skyBottom{0};
    glm::vec2 fogRange{1e9f, 2e9f};  // start, end
    Vec3 toLight = glm::normalize(Vec3(0.3f, 1, -0.4f));
    Vec3 lightColor{1};
    Vec3 ambient{0.4f};
    std::map<MeshKey, std::vector<MeshInstance>> batches;
    std::vector<MeshInstance> shadows;  // unit discs placed and scaled; color.a = darkness
    size_t culled = 0;                  // renderers outside the view
};

}  // namespace sl
