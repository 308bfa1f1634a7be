#pragma once
// A shared surface look: a colour, a main texture and how the texture tiles. Read
// from <asset root>/Materials/<name>.json, e.g.
//   {"color": [1, 1, 1, 1], "texture": "road/asphalt", "tiling": 8}
// loaded once per file and shared: every renderer holding it follows its changes.
// A scene field of type std::shared_ptr<Material> names the material by text
// (MaterialCodec.h).
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Math.h"

namespace sl {

// A material that cannot be had; the text names the file and, for bad data, the field.
class MaterialError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Material {
public:
    // The material of this name under the running engine's asset root, loaded on
    // first use. Throws MaterialError.
    static std::shared_ptr<Material> find(const std::string& name);
    // The same under a given asset root.
    static std::shared_ptr<Material> find(const std::string& assetRoot, const std::string& name);

    const std::string& name() const { return name_; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    const std::string& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::string name) { mainTexture_ = std::move(name); }
    // World units per repeat of the texture, mapped along the surface's main axes;
    // 0 stretches it once over each face.
    float tiling() const { return tiling_; }

private:
    static std::shared_ptr<Material> load(const std::string& path, const std::string& name);

    std::string name_;
    Color color_{1, 1, 1, 1};
    std::string mainTexture_;
    float tiling_ = 0;
};

}  // namespace sl
