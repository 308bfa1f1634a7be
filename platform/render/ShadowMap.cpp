/*
 * Wraps one square depth texture in a framebuffer with no colour output, so a depth pass can fill
 * it and later shaders can sample it. beginWriting leaves that framebuffer bound for the caller;
 * clear runs the same steps, then binds framebuffer 0 but leaves the viewport at the map's size.
 */
#include "render/ShadowMap.h"

#include <epoxy/gl.h>

namespace sl {

std::unique_ptr<ShadowMap> ShadowMap::create(int size, std::string& error) {
    std::unique_ptr<ShadowMap> map(new ShadowMap());
    map->size_ = size;
    glGenTextures(1, &map->texture_);
    glBindTexture(GL_TEXTURE_2D, map->texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The lookup returns the outcome of reference <= stored depth rather than the depth itself, so
    // shaders read it through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Returning null destroys map, whose destructor deletes the texture and framebuffer already
    // made.
    if (!complete) {
        error = "the shadow map's framebuffer is not complete";
        return nullptr;
    }
    map->clear();
    return map;
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::beginWriting() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old
    // depths.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::clear() const {
    beginWriting();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sl
