#pragma once
// Where a haptic pulse is felt: a phone's vibration motor, a gamepad's rumble.
namespace sl {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // strength in (0, 1], milliseconds > 0: both already checked by Haptics.
    virtual void pulse(double strength, int milliseconds) = 0;
};

}  // namespace sl
