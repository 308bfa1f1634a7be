#pragma once
// The on-screen driving controls: left and right buttons, a steering wheel, tilt, and
// throttle and brake buttons, each held by its own pointer (see Button), so one finger
// can hold the throttle while another steers. The brake button brakes, and reverses
// once the car stands.
// The steering follows SteeringSettings: neither setting on, the buttons; tilt on,
// the device's tilt; wheel on (tilt off), the wheel. With `manageVisibility` it also
// shows the steering elements of the chosen mode and hides the others.
//
// The controls drive only the car they are bound to: a car that starts in a level
// (see CarController) binds them. Unbound, they give no input.
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {

class Button;
class SteeringWheel;

enum class SteeringMode { Buttons, Tilt, Wheel };

class DrivingControls : public Component {
    SL_COMPONENT(DrivingControls)
public:
    static SteeringMode mode();
    bool bound() const;

    void onDisable() override;
    void update() override;

private:
    static bool held(const Handle<Button>& button);
    float steer(SteeringMode m) const;
    void showFor(SteeringMode m);

    Handle<Button> leftButton_;
    Handle<Button> rightButton_;
    Handle<Button> throttleButton_;
    Handle<Button> brakeButton_;
    Handle<SteeringWheel> steeringWheel_;
    bool manageVisibility_ = false;

    bool shownValid_ = false;
    SteeringMode shown_ = SteeringMode::Buttons;
};

}  // namespace sl
