/*
 * Keeps one set of clamped values per source in a service of the current engine. A read goes
 * through the sources afresh for its axis, so nothing is merged at write time and a source at rest
 * gives way at once.
 */
#include "vehicle/DriveInput.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace sl {

namespace {

// Analog sticks and tilt rest a little off zero.
constexpr float restZone = 0.02f;

// NaN passes through std::clamp, and an infinity would become full input; both read as rest
// instead.
float clampAxis(float v, float low) { return std::isfinite(v) ? std::clamp(v, low, 1.0f) : 0.0f; }

template <class Axis>
float firstPushing(const std::array<DriveValues, 4>& all, Axis axis) {
    // Array order is DriveSource order, so the enum sets the priority. A gamepad at 0.01 is
    // skipped and the screen's 0.5 is returned.
    for (const DriveValues& v : all)
        if (std::fabs(axis(v)) > restZone) return axis(v);
    return 0;
}

}  // namespace

namespace {

// The current engine's: the driver of one run never steers another's car.
struct DriveSources {
    std::array<DriveValues, 4> all{};
};

}  // namespace

std::array<DriveValues, 4>& DriveInput::sources() { return Engine::get().service<DriveSources>().all; }

void DriveInput::set(DriveSource source, DriveValues values) {
    values.throttle = clampAxis(values.throttle, -1);
    values.steer = clampAxis(values.steer, -1);
    values.brake = clampAxis(values.brake, 0);
    sources()[size_t(source)] = values;
}

DriveValues DriveInput::get(DriveSource source) { return sources()[size_t(source)]; }

float DriveInput::throttle() { return firstPushing(sources(), [](const DriveValues& v) { return v.throttle; }); }
float DriveInput::steer() { return firstPushing(sources(), [](const DriveValues& v) { return v.steer; }); }
float DriveInput::brake() { return firstPushing(sources(), [](const DriveValues& v) { return v.brake; }); }

// Axes are picked separately: the steer may come from a key and the throttle from the gamepad.
DriveValues DriveInput::combined() { return {throttle(), steer(), brake()}; }

void DriveInput::reset() { sources() = {}; }

}  // namespace sl
