/*
 * Turns a camera's lens fields and its object's pose into the matrices for drawing: view() takes
 * world points to view space, projection() takes those to clip space. Both are computed afresh on
 * each call.
 */
#include "render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "core/ClassBuilder.h"

namespace sl {

SL_REGISTER_COMPONENT(Camera)

void Camera::reflect(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView_)
        .field("near", &Camera::near_)
        .field("far", &Camera::far_)
        .field("depth", &Camera::depth_)
        .field("skyTop", &Camera::skyTop_)
        .field("skyBottom", &Camera::skyBottom_)
        .field("fogStart", &Camera::fogStart_)
        .field("fogEnd", &Camera::fogEnd_);
}

glm::mat4 Camera::projection(float aspect) const {
    // Scene data may hold nonsense; keep the matrix finite.
    const float fov = std::clamp(fieldOfView_, 1.0f, 179.0f);
    const float nearClip = std::max(near_, 0.001f);
    // Keeps far beyond near, as equal planes would divide by zero: near 0.3 with far 0.1 gives far
    // 0.6.
    const float farClip = std::max(far_, nearClip * 2);
    return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

glm::mat4 Camera::view() const {
    const GameObject& o = *gameObject();
    // The object's scale is left out. A point 5 units ahead ends up at z = -5 after the flip.
    const glm::mat4 pose = glm::translate(glm::mat4(1), o.position()) * glm::mat4_cast(o.rotation());
    // The scene looks along +z; GL's view space looks along -z.
    return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

}  // namespace sl
