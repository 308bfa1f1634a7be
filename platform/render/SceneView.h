#pragma once
// What one frame draws, worked out on the CPU from the scene: the drawing camera,
// the light, the visible renderers grouped into instanced batches (one draw call per
// shape, size, texture and tiling) and the contact shadows. Building it needs no GL, so tests
// check it directly.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/Math.h"
#include "render/Light.h"
#include "render/MeshShape.h"

namespace sl {

class Camera;
class Engine;
struct MeshData;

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
    std::shared_ptr<const MeshData> ownMesh;  // a renderer's own mesh (a strip, a model's piece), told apart by identity
    // Batches are drawn by this first: 0 for renderers, more for a model's pieces, which
    // come after the course (what lies under the road then costs only its depth test),
    // by their model's layer, then the nearest first.
    float drawOrder = 0;
    bool operator<(const MeshKey& o) const {
        const auto mine = reinterpret_cast<std::uintptr_t>(ownMesh.get());
        const auto theirs = reinterpret_cast<std::uintptr_t>(o.ownMesh.get());
        return std::tie(drawOrder, shape, size.x, size.y, size.z, texture, tiling, mine) <
               std::tie(o.drawOrder, o.shape, o.size.x, o.size.y, o.size.z, o.texture, o.tiling, theirs);
    }
};

struct SceneView {
    // The live, enabled camera that draws: highest depth, then last in scene order.
    static const Camera* drawingCamera(const Engine& engine);
    static SceneView build(const Engine& engine, float aspect);

    // The shadow map's square, shadowReach units to each side of `focus`, seen along
    // -toLight; snapped to whole texels of a shadowMapSize map, so that shadow edges
    // hold still while the camera moves.
    static constexpr int shadowMapSize = 1024;
    static constexpr float shadowReach = 40;
    static constexpr float shadowDepth = 200;  // how far the light's box reaches along the light
    static glm::mat4 lightBox(const Vec3& focus, const Vec3& toLight);
    // The lowest height on the screen (-1 bottom to 1 top, as GL's device coordinates)
    // at which some pixel of the view looks upward, past the horizon: -1 when the view
    // looks up or is upside down, 1 when even the top row looks down.
    static float horizonLow(const glm::mat4& viewProjection, const Vec3& eye);

    bool hasCamera = false;
    glm::mat4 viewProjection{1};
    Vec3 cameraPosition{0};
    Vec3 skyTop{0}, skyBottom{0};
    glm::vec2 fogRange{1e9f, 2e9f};  // start, end
    Vec3 toLight = glm::normalize(Vec3(0.3f, 1, -0.4f));
    Vec3 lightColor{1};
    Vec3 ambient{0.4f};
    std::map<MeshKey, std::vector<MeshInstance>> batches;
    // Renderers whose colour is see-through (alpha below 1): drawn after the rest,
    // blended, and casting no shadow.
    std::map<MeshKey, std::vector<MeshInstance>> translucent;
    std::vector<MeshInstance> shadows;  // contact shadows: unit discs placed and scaled; color.a = darkness
    // With a shadow map: the light's view and projection over the area around the
    // camera, and the casters in it.
    ShadowKind shadowKind = ShadowKind::Contact;
    glm::mat4 lightViewProjection{1};
    std::map<MeshKey, std::vector<MeshInstance>> casters;
    size_t culled = 0;                  // renderers outside the view
};

}  // namespace sl
