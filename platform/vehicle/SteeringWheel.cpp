#include "vehicle/SteeringWheel.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "core/Time.h"
#include "ui/Button.h"

namespace sl {

SL_REGISTER_COMPONENT(SteeringWheel)

void SteeringWheel::reflect(ClassBuilder<SteeringWheel>& c) {
    c.field("maxAngle", &SteeringWheel::maxAngle_)
        .field("returnSpeed", &SteeringWheel::returnSpeed_)
        .state("angle", &SteeringWheel::angle_);
}

void SteeringWheel::onDisable() {
    grip_.reset();
    angle_ = 0;
}

const PointerHold* SteeringWheel::grabbingHold(const Button& button) {
    if (!button.acceptsPresses()) return nullptr;
    if (grip_)
        if (const PointerHold* h = button.holdOf(*grip_)) return h;
    if (button.holds().empty()) return nullptr;
    // A first grip follows its pointer from where it went down, moves before this
    // frame included; one that takes over from a pointer that lifted counts from where
    // it is now, so the wheel does not jump.
    const PointerHold& h = button.holds().front();
    gripTurn_ = grip_ ? h.turn : 0;
    grip_ = h.pointer;
    return &h;
}

void SteeringWheel::follow(const PointerHold& hold) {
    angle_ = std::clamp(angle_ + hold.turn - gripTurn_, -maxAngle_, maxAngle_);
    gripTurn_ = hold.turn;
}

void SteeringWheel::springBack() {
    grip_.reset();
    const float back = returnSpeed_ * Time::unscaledDeltaTime();
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
}

void SteeringWheel::update() {
    const Button* button = getComponent<Button>();
    const PointerHold* hold = button ? grabbingHold(*button) : nullptr;
    if (hold)
        follow(*hold);
    else
        springBack();
    Vec3 e = gameObject()->localEulerAngles();
    e.z = -angle_;  // clockwise on screen
    gameObject()->setLocalEulerAngles(e);
}

}  // namespace sl
