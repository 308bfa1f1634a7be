#pragma once
// How far the device is tilted to the side, −1 (left) to 1 (right): the accelerometer
// on a phone; on desktop the mouse's horizontal position stands in while tilt steering
// is chosen. The on-screen controls steer with it in tilt mode.
namespace sl {

class TiltInput {
public:
    static float value();
    static void set(float tilt);  // clamped; not a number reads 0
};

}  // namespace sl
