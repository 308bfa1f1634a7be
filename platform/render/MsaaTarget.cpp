/*
 * Owns one framebuffer with a multisampled colour and a depth renderbuffer. For each picture
 * prepare comes first, then bind, the drawing, and resolve. The calls, the destructor included,
 * need the GL context that made the objects to be current.
 */
#include "render/MsaaTarget.h"

#include <epoxy/gl.h>

namespace sl {

MsaaTarget::~MsaaTarget() { release(); }

void MsaaTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names keep a second release from deleting anything, and make prepare build afresh.
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool MsaaTarget::prepare(int width, int height, int samples) {
    // One sample or an empty size is refused, and a target made earlier is kept.
    if (width <= 0 || height <= 0 || samples <= 1) return false;
    if (framebuffer_ && width == width_ && height == height_ && samples == samples_) return true;
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A failed target keeps no size or name, so the next prepare tries again.
    if (!complete) {
        release();
        return false;
    }
    width_ = width, height_ = height, samples_ = samples;
    return true;
}

// The viewport set here stays after resolve, which restores only the framebuffer.
void MsaaTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void MsaaTarget::resolve(int x, int y) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied; depth stays behind. With x = 10 and a width of 800 it fills columns
    // 10 to 809.
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sl
