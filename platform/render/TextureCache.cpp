/*
 * Turns a texture name into a GL texture: the name becomes a path, the file is read, decoded to
 * RGBA, flipped and uploaded, and the id is kept in a map for later calls. Failures end in one
 * shared white texel, whose id is stored under the failing name as well. GL calls are made on
 * loading and on destruction, so the context must be current for both.
 */
#include "render/TextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include "core/DataFile.h"
#include "core/DebugLog.h"
#include "render/PixelRows.h"

namespace sl {
namespace {

constexpr int kMaxSide = 8192;

// RGBA pixels for stbi_image_free, or null and why.
unsigned char* decode(const std::string& bytes, int& width, int& height, std::string& reason) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = int(bytes.size());
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        reason = stbi_failure_reason();
        return nullptr;
    }
    // A few bytes of header can ask for gigabytes of pixels.
    if (width > kMaxSide || height > kMaxSide) {
        reason = "larger than " + std::to_string(kMaxSide) + " pixels a side";
        return nullptr;
    }
    // The 4 forces RGBA whatever the file holds, to match the upload format and the row size used
    // for flipping; channels still reports the file's own count.
    unsigned char* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!pixels) reason = stbi_failure_reason();
    return pixels;
}

GLuint upload(int width, int height, const unsigned char* rgba, GLint minFilter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // A mipmapped filter needs the smaller levels to exist; without them the texture is incomplete
    // and does not sample properly.
    if (minFilter != GL_LINEAR) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

}  // namespace

TextureCache::~TextureCache() {
    // Names that failed to load hold white_'s id, so they are skipped here and that texture is
    // deleted once, below.
    for (auto& [name, texture] : textures_)
        if (texture != white_) glDeleteTextures(1, &texture);
    if (white_) glDeleteTextures(1, &white_);
}

std::string TextureCache::pathOf(const std::string& name) const {
    const bool hasExtension = name.find('.') != std::string::npos;
    return assetRoot_ + "/Textures/" + name + (hasExtension ? "" : ".png");
}

unsigned TextureCache::get(const std::string& name) {
    if (name.empty()) return white();
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second;
    // A failed load is stored too, so its file is not tried again and its warning is not repeated.
    return textures_[name] = load(name);
}

unsigned TextureCache::load(const std::string& name) {
    const std::string path = pathOf(name);
    std::string bytes;
    std::string reason;
    int width = 0, height = 0;
    // Whichever step fails, reading or decoding, leaves its cause in reason for the warning.
    unsigned char* pixels = DataFile::read(path, bytes, reason) ? decode(bytes, width, height, reason) : nullptr;
    if (!pixels) {
        DebugLog::warning("texture " + name + ": cannot read " + path + " (" + reason + "); drawn plain");
        return white();
    }
    flipRows(pixels, width, height, 4);  // so that v = 0 is the image's bottom
    const GLuint texture = upload(width, height, pixels, blendMipLevels_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    stbi_image_free(pixels);
    return texture;
}

unsigned TextureCache::white() {
    // Made on first need, so constructing the cache makes no GL call.
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = upload(1, 1, pixel, GL_LINEAR);
    }
    return white_;
}

}  // namespace sl
