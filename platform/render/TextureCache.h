#pragma once
// GL textures by name, loaded once from <asset root>/Textures/<name> (".png" when
// the name has no extension). The empty name, and a texture that cannot be read
// (logged once), give plain white. Minified textures are filtered within a mip level,
// or blended between the two nearest levels too (trilinear): the smoother choice, but
// a software rasteriser pays for it in every textured fragment.
#include <map>
#include <string>

namespace sl {

class TextureCache {
public:
    TextureCache(std::string assetRoot, bool blendMipLevels)
        : assetRoot_(std::move(assetRoot)), blendMipLevels_(blendMipLevels) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    unsigned get(const std::string& name);
    // The file a texture name reads from.
    std::string pathOf(const std::string& name) const;

private:
    unsigned load(const std::string& name);
    unsigned white();

    std::string assetRoot_;
    bool blendMipLevels_;
    std::map<std::string, unsigned> textures_;
    unsigned white_ = 0;
};

}  // namespace sl
