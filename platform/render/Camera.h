#pragma once
// A view into the scene. The drawing camera is the live, enabled one with the
// highest depth; among equal depths the last in scene order. It looks along its
// object's forward axis (+z), fieldOfView is vertical, in degrees.
// The background is the sky gradient (skyTop at the top of the screen, skyBottom at
// the bottom); a plain clear colour is the same colour twice. Fog tints what is far
// towards skyBottom between fogStart and fogEnd (no fog while fogEnd <= fogStart).
#include "core/Math.h"
#include "core/Reflect.h"

namespace sl {

class Camera : public Component {
    SL_COMPONENT(Camera)
public:
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    void setClipRange(float nearClip, float farClip) { near_ = nearClip, far_ = farClip; }
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    const Color& skyTop() const { return skyTop_; }
    const Color& skyBottom() const { return skyBottom_; }
    void setSky(const Color& top, const Color& bottom) { skyTop_ = top, skyBottom_ = bottom; }
    float fogStart() const { return fogStart_; }
    float fogEnd() const { return fogEnd_; }
    void setFog(float start, float end) { fogStart_ = start, fogEnd_ = end; }

    // Clip space of this camera for a viewport of the given width / height.
    glm::mat4 projection(float aspect) const;
    // World to view space (GL's: looking down -z).
    glm::mat4 view() const;

private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    int depth_ = 0;
    Color skyTop_{0.33f, 0.55f, 0.85f, 1};
    Color skyBottom_{0.78f, 0.86f, 0.95f, 1};
    float fogStart_ = 80;
    float fogEnd_ = 400;
};

}  // namespace sl
