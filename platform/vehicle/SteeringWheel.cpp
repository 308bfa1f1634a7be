#include "vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Time.h"
#include "ui/Button.h"
#include "ui/UiLayout.h"

namespace sl {

SL_REGISTER_COMPONENT(SteeringWheel)

void SteeringWheel::reflect(ClassBuilder<SteeringWheel>& c) {
    c.field("maxAngle", &SteeringWheel::maxAngle_)
        .field("returnSpeed", &SteeringWheel::returnSpeed_)
        .state("angle", &SteeringWheel::angle_);
}

namespace {

struct Pointer {
    float x = 0, y = 0, width = 1280, height = 720;
};
Pointer& pointer() {
    static Pointer p;
    return p;
}

float wrapDegrees(float a) { return a - 360 * std::floor((a + 180) / 360); }

}  // namespace

void SteeringWheel::pointerAt(float x, float y, float windowWidth, float windowHeight) {
    pointer() = {x, y, windowWidth, windowHeight};
}

bool SteeringWheel::held() const {
    const Button* b = getComponent<Button>();
    return b && b->pointerDown();
}

bool SteeringWheel::pointerAngle(float& degrees) const {
    const Pointer& p = pointer();
    const UiLayout layout = UiLayout::compute(Engine::get(), p.width, p.height);
    const UiElement* e = layout.find(*gameObject());
    if (!e) return false;
    const glm::vec2 centre = e->screenCenter();  // the wheel turns about it, so it stays put
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    if (dx * dx + dy * dy < 1) return false;  // on the centre the angle means nothing
    degrees = std::atan2(dx, -dy) * float(180 / M_PI);
    return true;
}

void SteeringWheel::onDisable() {
    grabbed_ = false;
    angle_ = 0;
}

void SteeringWheel::update() {
    float now = 0;
    if (held() && pointerAngle(now)) {
        if (grabbed_) angle_ = std::clamp(angle_ + wrapDegrees(now - lastPointer_), -maxAngle_, maxAngle_);
        grabbed_ = true;
        lastPointer_ = now;
    } else {
        grabbed_ = false;
        const float back = returnSpeed_ * Time::unscaledDeltaTime();
        angle_ = angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
    }
    Vec3 e = gameObject()->localEulerAngles();
    e.z = -angle_;  // clockwise on screen
    gameObject()->setLocalEulerAngles(e);
}

}  // namespace sl
