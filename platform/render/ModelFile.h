#pragma once
// A model as data: coloured shapes (boxes, cylinders, spheres, planes) placed in the
// model's own space, read from <asset root>/Models/<name>.json:
//   {"groups": [{"shape": "box", "color": [1, 0.5, 0, 1],
//                "parts": [sx, sy, sz, px, py, pz, ex, ey, ez, ...]}, ...]}
// Each part is nine numbers: its size (as MeshBuilder takes it), its position and its
// Euler angles. A world of thousands of parts stays a small file this way, and a
// renderer merges it into a few meshes (ModelRenderer). Faulty data is refused whole,
// with the file and what was wrong.
#include <string>
#include <vector>

#include "core/Math.h"
#include "render/MeshShape.h"

namespace sl {

struct ModelPart {
    Vec3 size;
    Vec3 position;
    Vec3 euler;
};

struct ModelGroup {
    MeshShape shape = MeshShape::Box;
    Color color;
    std::vector<ModelPart> parts;
};

class ModelFile {
public:
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr std::size_t kMaxParts = 50000;  // in the whole model
    static constexpr float kMaxExtent = 100000;      // metres, for a size or a position

    // The model of this name under assetRoot, or false and why in `error` (naming the file).
    static bool load(const std::string& assetRoot, const std::string& name, std::vector<ModelGroup>& out,
                     std::string& error);
    // The same from the file's text; `where` names it in errors.
    static bool parse(const std::string& text, const std::string& where, std::vector<ModelGroup>& out,
                      std::string& error);
};

}  // namespace sl
