#pragma once
// The sun's shadow map on the GPU: a square depth texture and the framebuffer that
// renders into it. Sampled with depth comparison and linear filtering, so one lookup
// gives a 2x2 filtered "how lit" value.
#include <memory>
#include <string>

namespace sl {

class ShadowMap {
public:
    // Null with the reason when the driver cannot render to a depth texture.
    static std::unique_ptr<ShadowMap> create(int size, std::string& error);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the framebuffer and viewport and clears the depth; the caller draws the
    // casters and binds the window's framebuffer again.
    void beginWriting() const;
    // Leaves every texel at the far plane, so that nothing reads as shadowed.
    void clear() const;
    unsigned texture() const { return texture_; }

private:
    ShadowMap() = default;

    int size_ = 0;
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
};

}  // namespace sl
