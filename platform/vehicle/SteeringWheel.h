#pragma once
// An on-screen steering wheel, on a UI element with a Button. The pointer that went
// down on it grabs it and keeps it until it lifts, wherever it goes meanwhile: the
// wheel turns as that pointer goes round the element's centre (its PointerHold's
// turn), up to ±maxAngle degrees; other pointers on it do not turn it. When the
// grabbing pointer lifts while another still holds the wheel, that one takes it over
// from where it is. Let go, the wheel turns back to the middle at returnSpeed degrees
// per real second.
// steer() is the angle as a share of maxAngle (+: clockwise, right); the element's
// z rotation shows the turn.
#include <optional>

#include "core/Reflect.h"
#include "ui/PointerId.h"

namespace sl {

class Button;
struct PointerHold;

class SteeringWheel : public Component {
    SL_COMPONENT(SteeringWheel)
public:
    float angle() const { return angle_; }
    float steer() const { return maxAngle_ > 0 ? angle_ / maxAngle_ : 0; }
    bool held() const { return grip_.has_value(); }

    void onDisable() override;
    void update() override;

private:
    // The hold of the grabbing pointer, taking a new one when it is gone; null when
    // nothing holds the wheel.
    const PointerHold* grabbingHold(const Button& button);
    void follow(const PointerHold& hold);
    void springBack();

    float maxAngle_ = 220;
    float returnSpeed_ = 540;
    float angle_ = 0;
    std::optional<PointerId> grip_;
    float gripTurn_ = 0;  // how much of the grabbing pointer's turn the wheel has followed
};

}  // namespace sl
