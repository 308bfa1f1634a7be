/*
 * Holds one tilt value shared by the whole process, clamped to -1..1; non-finite readings become
 * 0.
 */
#include "vehicle/TiltInput.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
float& tilt() {
    static float t = 0;
    return t;
}
}  // namespace

float TiltInput::value() { return tilt(); }
void TiltInput::set(float t) { tilt() = std::isfinite(t) ? std::clamp(t, -1.0f, 1.0f) : 0.0f; }

}  // namespace sl
