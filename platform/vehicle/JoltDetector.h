#pragma once
// Finds a car's hard hits and big landings in what one physics step did to its body:
// the impulse its chassis took from contacts (per unit of mass, the speed it took
// out), how many wheels touch and for how long none did. A landing is a touchdown
// after at least `minAirtime` in the air falling at `minFallSpeed` or more; a hit is
// a step whose contacts took `minImpactSpeed` or more. One moment is told once: after
// a jolt the next waits `quietTime`, so a chassis that bottoms out on a landing is not
// a second hit.
//
// Every car's jolts go out through jolts(), the current engine's signal, on the frame's
// thread after the physics steps (the car queues them during the step). Connect once,
// for instance a haptics service: JoltDetector::jolts().connect([](const CarJolt& j) { ... });
#include <optional>

#include "core/Signal.h"
#include "vehicle/CarJolt.h"

namespace sl {

class JoltDetector {
public:
    struct Step {
        float seconds = 0;         // the step's length
        int wheelsOnGround = 0;    // after the step
        Vec3 velocity{0};          // the chassis's, before the step's wheels act
        Vec3 carPosition{0};
        float contactSpeed = 0;    // the chassis contacts' impulse over its mass
        Vec3 contactPoint{0};      // where they pushed hardest
    };

    static Signal<const CarJolt&>& jolts();

    // What this step was, if anything worth telling; `car` is put in the jolt.
    std::optional<CarJolt> step(const Step& s, const CarController* car = nullptr);
    float airtime() const { return airtime_; }
    // A car put back somewhere else: its flight so far is forgotten.
    void reset();

    static constexpr float minAirtime = 0.3f;
    static constexpr float minFallSpeed = 4;     // m/s
    static constexpr float hardFallSpeed = 14;   // strength 1
    static constexpr float minImpactSpeed = 4;   // m/s
    static constexpr float hardImpactSpeed = 16;  // strength 1
    static constexpr float quietTime = 0.3f;

private:
    float airtime_ = 0;
    float quiet_ = 0;
};

}  // namespace sl
