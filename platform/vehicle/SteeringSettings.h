#pragma once
// The vehicle package's two steering settings, the current engine's. Neither on:
// on-screen left and right buttons; tilt: the accelerometer steers; wheel: an on-screen
// steering wheel. Both start at the package's configured defaults (settings
// "vehicle.tiltSteering" and "vehicle.wheelSteering" of the engine's Settings, both off
// unless set) and last for the engine's run. Only while there is an engine.
namespace sl {

class SteeringSettings {
public:
    static bool tilt();
    static bool wheel();
    static void setTilt(bool on);
    static void setWheel(bool on);
    // Back to the configured defaults (at start-up, and for tests).
    static void reset();
};

}  // namespace sl
