#pragma once
// GL textures by name, loaded once from <asset root>/Textures/<name> (".png" when
// the name has no extension). The empty name, and a texture that cannot be read
// (logged once), give plain white.
#include <map>
#include <string>

namespace sl {

class TextureCache {
public:
    explicit TextureCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}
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
    std::map<std::string, unsigned> textures_;
    unsigned white_ = 0;
};

}  // namespace sl
