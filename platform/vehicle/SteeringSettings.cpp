#include "vehicle/SteeringSettings.h"

#include <optional>

#include "core/Settings.h"

namespace sl {

namespace {

struct State {
    std::optional<bool> tilt, wheel;  // unset: the configured default
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool SteeringSettings::tilt() { return state().tilt.value_or(Settings::global().flag("vehicle.tiltSteering", false)); }
bool SteeringSettings::wheel() { return state().wheel.value_or(Settings::global().flag("vehicle.wheelSteering", false)); }
void SteeringSettings::setTilt(bool on) { state().tilt = on; }
void SteeringSettings::setWheel(bool on) { state().wheel = on; }
void SteeringSettings::reset() { state() = State{}; }

}  // namespace sl
