/*
 * Once per update, turns the on-screen buttons, the wheel or the tilt into the Screen source of
 * DriveInput. update() checks for a bound car first, then takes the mode from the settings, shows
 * that mode's elements if asked to, and publishes steer and throttle. Screen values last until
 * overwritten, so the paths that give no input write zeros rather than just return.
 */
#include "vehicle/DrivingControls.h"

#include "core/ClassBuilder.h"
#include "ui/Button.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveInput.h"
#include "vehicle/SteeringSettings.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/TiltInput.h"

namespace sl {

SL_REGISTER_COMPONENT(DrivingControls)

void DrivingControls::reflect(ClassBuilder<DrivingControls>& c) {
    c.field("leftButton", &DrivingControls::leftButton_)
        .field("rightButton", &DrivingControls::rightButton_)
        .field("throttleButton", &DrivingControls::throttleButton_)
        .field("brakeButton", &DrivingControls::brakeButton_)
        .field("steeringWheel", &DrivingControls::steeringWheel_)
        .field("manageVisibility", &DrivingControls::manageVisibility_);
}

SteeringMode DrivingControls::mode() {
    // Tilt wins when both settings are on.
    if (SteeringSettings::tilt()) return SteeringMode::Tilt;
    return SteeringSettings::wheel() ? SteeringMode::Wheel : SteeringMode::Buttons;
}

bool DrivingControls::bound() const {
    const CarController* car = CarController::controlsTarget();
    return car && car->isLive();
}

bool DrivingControls::held(const Handle<Button>& button) {
    // A button that is not assigned counts as not held.
    const Button* b = button.get();
    return b && b->held();
}

float DrivingControls::steer(SteeringMode m) const {
    switch (m) {
        case SteeringMode::Tilt: return TiltInput::value();
        case SteeringMode::Wheel: return steeringWheel_ && steeringWheel_->isLive() ? steeringWheel_->steer() : 0;
        case SteeringMode::Buttons: break;
    }
    return float(held(rightButton_)) - float(held(leftButton_));
}

void DrivingControls::showFor(SteeringMode m) {
    // Elements are switched only on a change of mode. The flag lets the first call through even
    // when the mode equals the initial value of shown_.
    if (shownValid_ && shown_ == m) return;
    shownValid_ = true;
    shown_ = m;
    auto show = [](Component* c, bool on) {
        if (c) c->gameObject()->setActive(on);
    };
    show(leftButton_.get(), m == SteeringMode::Buttons);
    show(rightButton_.get(), m == SteeringMode::Buttons);
    show(steeringWheel_.get(), m == SteeringMode::Wheel);
}

void DrivingControls::onDisable() {
    DriveInput::set(DriveSource::Screen, {});
    // On the next enable the elements are set again, even if the mode is the same.
    shownValid_ = false;
}

void DrivingControls::update() {
    if (!bound()) {
        DriveInput::set(DriveSource::Screen, {});
        return;
    }
    const SteeringMode m = mode();
    if (manageVisibility_) showFor(m);
    DriveValues v;
    v.steer = steer(m);
    v.throttle = float(held(throttleButton_)) - float(held(brakeButton_));
    DriveInput::set(DriveSource::Screen, v);
}

}  // namespace sl
