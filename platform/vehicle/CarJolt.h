#pragma once
// A hard moment of a car, as those who give feedback hear it (sparks, thumps, camera
// shake, a phone's vibration): a hit against something, or a big landing after a
// flight. Told through JoltDetector::jolts().
#include "core/Math.h"

namespace sl {

class CarController;

struct CarJolt {
    enum class Kind { Impact, Landing };
    Kind kind = Kind::Impact;
    // 0..1: how hard, from just worth telling to as hard as a car is expected to take.
    float strength = 0;
    // Where it happened in the world: the contact for a hit, the car for a landing.
    Vec3 position{0};
    // Metres a second of speed the hit took out, or the fall speed a landing caught.
    float speed = 0;
    // The car it happened to; a listener keeps to the cars it cares for.
    const CarController* car = nullptr;
};

}  // namespace sl
