#pragma once
// An on-screen steering wheel, on a UI element with a Button. While the pointer that
// went down on it stays down, the wheel turns with the pointer's angle around the
// element's centre, up to ±maxAngle degrees; let go, it turns back to the middle at
// returnSpeed degrees per real second. steer() is the angle as a share of maxAngle.
//
// The UI reports presses, not where a held pointer is: the window's input (or a test)
// tells pointerAt() where the pointer is, in window pixels of a window of the size given.
#include "core/Reflect.h"

namespace sl {

class SteeringWheel : public Component {
    SL_COMPONENT(SteeringWheel)
public:
    static void pointerAt(float x, float y, float windowWidth, float windowHeight);

    float angle() const { return angle_; }
    float steer() const { return maxAngle_ > 0 ? angle_ / maxAngle_ : 0; }
    bool held() const;

    void onDisable() override;
    void update() override;

private:
    // The pointer's angle around the wheel's centre, clockwise from straight up, or
    // false when the wheel is not on screen.
    bool pointerAngle(float& degrees) const;

    float maxAngle_ = 220;
    float returnSpeed_ = 540;
    float angle_ = 0;
    bool grabbed_ = false;
    float lastPointer_ = 0;
};

}  // namespace sl
