#pragma once
// How far the device is tilted to the side, −1 (left) to 1 (right), as tilt steering
// reads it: the accelerometer's reading on a phone, less the resting angle the player
// calibrated as straight; on desktop the mouse's horizontal position stands in while
// tilt steering is chosen. The reading and the calibration are the current engine's
// and last for its run, like the steering settings. Only while there is an engine.
namespace sl {

class TiltInput {
public:
    static float value();
    // The device's sideways reading in full tilts (1 steers fully right while not
    // calibrated): kept within ±2, beyond what gravity alone gives; not a number reads 0.
    static void set(float reading);
    // A stand-in already centred on straight (the mouse): read as it is, without the
    // calibration, until the device reads again.
    static void setCentred(float tilt);
    // The device's reading now becomes straight.
    static void calibrate();
    static float rest();
    // No reading, no calibration (at start-up, and for tests).
    static void reset();
};

}  // namespace sl
