#pragma once
// Haptic pulses as the browser's vibration (navigator.vibrate), where the browser has
// it and the page has been touched. The motor has one strength: a weaker pulse is a
// shorter one.
#include "device/HapticsBackend.h"

namespace sl {

class VibrationHaptics : public HapticsBackend {
public:
    static constexpr int shortestMs = 10;
    void pulse(double strength, int milliseconds) override;
};

}  // namespace sl
