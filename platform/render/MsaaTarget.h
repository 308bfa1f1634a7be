#pragma once
// A multisampled colour and depth target for the 3D pass, resolved into the window's
// framebuffer before the UI is drawn on top (so the UI and screenshots read the
// resolved picture). Uses only what GLES 3.0 has: multisampled renderbuffers and
// glBlitFramebuffer with equal source and destination rectangles.
//
//   if (target.prepare(w, h, 4)) { target.bind(); ...draw...; target.resolve(x, y); }
namespace sl {

class MsaaTarget {
public:
    MsaaTarget() = default;
    ~MsaaTarget();
    MsaaTarget(const MsaaTarget&) = delete;
    MsaaTarget& operator=(const MsaaTarget&) = delete;

    // Sizes it (re-made only when the size or sample count change); false when the
    // driver cannot make it, after which the caller draws straight into the window.
    bool prepare(int width, int height, int samples);
    // Draws into it, over its whole size.
    void bind() const;
    // Resolves it into the window's framebuffer with its lower left corner at x, y,
    // and leaves the window's framebuffer bound.
    void resolve(int x, int y) const;

private:
    void release();

    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace sl
