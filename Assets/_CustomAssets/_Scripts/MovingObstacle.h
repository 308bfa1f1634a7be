#pragma once
// A stunt course's moving obstacle: a hammer swinging along the road, or a
// wall sliding across the road, back and forth for as long as the level runs. It moves
// its own object about the place and heading it was laid at; a kinematic body on that
// object carries its colliders, so Bullet knows their speed and a hit throws the car.
#include "core/Math.h"
#include "core/Reflect.h"

class MovingObstacle : public sl::Component {
    SL_COMPONENT(MovingObstacle)
public:
    void start() override;
    void update() override;

    float swing = 0;    // degrees either way about the local right axis (a pendulum along the road)
    float slide = 0;    // metres either way along the local right axis
    float period = 3;   // seconds for one swing there and back
    float phase = 0;    // share of a period it starts into the cycle

private:
    void place();

    sl::Vec3 basePosition{0};
    sl::Vec3 baseEuler{0};
    float elapsed = 0;
};
