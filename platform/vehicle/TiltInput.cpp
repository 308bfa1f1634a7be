#include "vehicle/TiltInput.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace sl {

namespace {

struct TiltState {
    float reading = 0;  // the device's, in full tilts
    float rest = 0;     // the reading taken as straight
    float centred = 0;  // the stand-in's
    bool standIn = false;
};

// The current engine's: a second engine starts level and uncalibrated.
TiltState& state() { return Engine::get().service<TiltState>(); }

float finite(float v, float limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0f; }

}  // namespace

float TiltInput::value() {
    const TiltState& s = state();
    return std::clamp(s.standIn ? s.centred : s.reading - s.rest, -1.0f, 1.0f);
}

void TiltInput::set(float reading) {
    state().reading = finite(reading, 2);
    state().standIn = false;
}

void TiltInput::setCentred(float tilt) {
    state().centred = finite(tilt, 1);
    state().standIn = true;
}

void TiltInput::calibrate() { state().rest = state().reading; }
float TiltInput::rest() { return state().rest; }
void TiltInput::reset() { state() = {}; }

}  // namespace sl
