/*
 * Filters and clamps pulses before they reach a backend picked at compile time, and holds the
 * pointer through which callers find the instance in use.
 */
#include "device/Haptics.h"

#include <algorithm>
#include <cmath>

#include "device/RumbleHaptics.h"
#ifdef __EMSCRIPTEN__
#include "device/VibrationHaptics.h"
#endif

namespace sl {
namespace {

Haptics* inUse = nullptr;

}  // namespace

Haptics::Haptics(std::unique_ptr<HapticsBackend> backend) : backend_(std::move(backend)) {}

std::unique_ptr<HapticsBackend> Haptics::forThisDevice() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<VibrationHaptics>();
#else
    return std::make_unique<RumbleHaptics>();
#endif
}

void Haptics::pulse(double strength, int milliseconds) {
    // The finite test is needed because NaN compares false with <= 0 and would pass. Infinity is
    // dropped too, not clamped to 1.
    if (!std::isfinite(strength) || strength <= 0 || milliseconds <= 0 || !felt()) return;
    backend_->pulse(std::min(strength, 1.0), std::min(milliseconds, longestPulseMs));
}

// Call use(nullptr) before the instance is destroyed, or current() returns a dangling reference.
void Haptics::use(Haptics* haptics) { inUse = haptics; }

Haptics& Haptics::current() {
    static Haptics silent;
    return inUse ? *inUse : silent;
}

}  // namespace sl
