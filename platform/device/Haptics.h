#pragma once
// Short haptic pulses: a crash, a big landing. The device's own backend (the browser's
// vibration where it has one, otherwise the rumble of the gamepads being driven with),
// or none; a gate (the game's effects switch) decides whether pulses are felt at all.
//
//   Haptics haptics(Haptics::forThisDevice());
//   haptics.setGate([] { return effectsOn; });
//   haptics.pulse(0.8, 120);
// The app makes one and hands it over with use(); until then current() is a silent stand-in.
#include <functional>
#include <memory>

#include "device/HapticsBackend.h"

namespace sl {

class Haptics {
public:
    static constexpr int longestPulseMs = 1000;  // a longer ask is cut to this

    explicit Haptics(std::unique_ptr<HapticsBackend> backend = nullptr);
    static std::unique_ptr<HapticsBackend> forThisDevice();

    // Unset: every pulse is felt.
    void setGate(std::function<bool()> allowed) { allowed_ = std::move(allowed); }
    // strength from 0 to 1 (clamped); nothing for strength or time of 0 or less, or
    // an unknown number.
    void pulse(double strength, int milliseconds);
    bool felt() const { return backend_ && (!allowed_ || allowed_()); }

    // Not owned; null goes back to the stand-in. Never null.
    static void use(Haptics* haptics);
    static Haptics& current();

private:
    std::unique_ptr<HapticsBackend> backend_;
    std::function<bool()> allowed_;
};

}  // namespace sl
