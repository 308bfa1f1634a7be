#pragma once
// The offscreen target of the 3D pass when it is not drawn straight into the window:
// multisampled (anti-aliasing) and/or smaller than the window's game area (the render
// scale). Its picture is put into the window's framebuffer before the UI is drawn on
// top, so the UI stays sharp and screenshots read the finished picture.
//
// Uses only what GLES 3.0 has. A multisampled buffer is resolved into a single-sample
// one of the same size and format first, since GLES allows resolving only between
// equal rectangles and equal formats (the window's may lack alpha); that one is then
// scaled into the window with a filtered blit.
//
//   if (target.prepare(w, h, samples)) { target.bind(); ...draw...; target.present(x, y, areaW, areaH); }
#include <glm/vec2.hpp>

namespace sl {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Sizes it for a picture of width × height with `samples` per pixel (1 or less:
    // none). Remade only when one of them changes; false when the driver cannot make
    // it, after which the caller draws straight into the window.
    bool prepare(int width, int height, int samples);
    // Draws into it, over its whole size.
    void bind() const;
    // Puts its picture into the window's framebuffer over the rectangle at x, y (GL's
    // lower left) of width × height, and leaves the window's framebuffer bound.
    void present(int x, int y, int width, int height) const;

    // Frees its buffers (two full pictures at 1280x720); the next prepare makes them again.
    void release();

    glm::ivec2 size() const { return {width_, height_}; }
    int samples() const { return samples_; }

private:
    struct Buffers {
        unsigned framebuffer = 0, colour = 0, depth = 0;
    };
    static bool make(Buffers& buffers, int width, int height, int samples, bool withDepth);
    static void release(Buffers& buffers);

    Buffers multisampled_;  // drawn into when samples > 1
    Buffers single_;        // drawn into otherwise; the resolve target when multisampled
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace sl
