/*
 * Keeps up to two renderbuffer-backed framebuffers for a picture drawn off screen and then copied
 * into the window. prepare() allocates them and stores the size and sample count that bind() and
 * present() go by, so both count on its last call having returned true. The buffers are GL
 * objects, so the destructor too needs the context current.
 */
#include "render/SceneTarget.h"

#include <epoxy/gl.h>

namespace sl {

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release(Buffers& b) {
    if (b.framebuffer) glDeleteFramebuffers(1, &b.framebuffer);
    if (b.colour) glDeleteRenderbuffers(1, &b.colour);
    if (b.depth) glDeleteRenderbuffers(1, &b.depth);
    // Zeroed names make a second release do nothing, as when the destructor follows a failed
    // prepare().
    b = {};
}

void SceneTarget::release() {
    release(multisampled_);
    release(single_);
    width_ = height_ = samples_ = 0;
}

bool SceneTarget::make(Buffers& b, int width, int height, int samples, bool withDepth) {
    glGenFramebuffers(1, &b.framebuffer);
    glGenRenderbuffers(1, &b.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, b.colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    if (withDepth) {
        glGenRenderbuffers(1, &b.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
    if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool SceneTarget::prepare(int width, int height, int samples) {
    if (width <= 0 || height <= 0) return false;
    if (samples <= 1) samples = 1;
    // Sample counts of 0 and 1 are the same request by now. A failed attempt left the stored sizes
    // at 0, so it is tried again.
    if (single_.framebuffer && width == width_ && height == height_ && samples == samples_) return true;
    release();
    const bool multisampled = samples > 1;
    // Depth goes only to the framebuffer that is drawn into; the resolve target needs colour
    // alone. If either cannot be made, release() below also frees what the other holds.
    const bool made = (!multisampled || make(multisampled_, width, height, samples, true)) &&
                      make(single_, width, height, 0, !multisampled);
    if (!made) {
        release();
        return false;
    }
    width_ = width, height_ = height, samples_ = samples;
    return true;
}

void SceneTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? multisampled_.framebuffer : single_.framebuffer);
    glViewport(0, 0, width_, height_);
}

void SceneTarget::present(int x, int y, int width, int height) const {
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, single_.framebuffer);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, single_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A 960x540 picture stretched to 1280x720 is filtered; at equal size each pixel is copied as
    // it is. The viewport stays as bind() set it.
    const bool sameSize = width == width_ && height == height_;
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sl
