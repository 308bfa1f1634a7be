#include "vehicle/SteeringSettings.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/Engine.h"
#include "core/Settings.h"

namespace sl {

namespace {

// A configured default as last read; read again only once the settings change, since
// the driving controls ask every frame.
struct Default {
    const std::string key;
    std::uint64_t version = 0;
    bool value = false;
};

struct SteeringChoice {
    std::optional<bool> tilt, wheel;  // unset: the configured default
    Default tiltDefault{"vehicle.tiltSteering"}, wheelDefault{"vehicle.wheelSteering"};
};

// The current engine's: each run starts from the configured defaults.
SteeringChoice& state() { return Engine::get().service<SteeringChoice>(); }

bool configured(Default& d) {
    const Settings& settings = Settings::global();
    if (d.version == settings.version()) return d.value;
    const bool value = settings.flag(d.key, false);
    // A key of another type warns at every read, as it always has: not kept.
    if (settings.readsAsFlag(d.key)) {
        d.version = settings.version();
        d.value = value;
    }
    return value;
}

}  // namespace

// The default is read even when a choice overrides it, as a wrongly typed key's
// warning has always shown.
bool SteeringSettings::tilt() {
    SteeringChoice& s = state();
    const bool fallback = configured(s.tiltDefault);
    return s.tilt.value_or(fallback);
}
bool SteeringSettings::wheel() {
    SteeringChoice& s = state();
    const bool fallback = configured(s.wheelDefault);
    return s.wheel.value_or(fallback);
}
void SteeringSettings::setTilt(bool on) { state().tilt = on; }
void SteeringSettings::setWheel(bool on) { state().wheel = on; }
void SteeringSettings::reset() {
    state().tilt.reset();
    state().wheel.reset();
}

}  // namespace sl
