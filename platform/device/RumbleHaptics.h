#pragma once
// Haptic pulses as the rumble of every gamepad the game has open (the driving input
// opens them as they are plugged in); nothing without one, or on a pad without motors.
#include "device/HapticsBackend.h"

namespace sl {

class RumbleHaptics : public HapticsBackend {
public:
    void pulse(double strength, int milliseconds) override;
};

}  // namespace sl
