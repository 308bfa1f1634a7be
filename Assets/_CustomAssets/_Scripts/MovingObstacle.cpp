/*
 * Moves an object along a sine curve about the pose it had at start. Each frame adds to the
 * elapsed time and works the pose out afresh from the stored base, so one frame's pose does not
 * feed the next.
 */
#include "MovingObstacle.h"

#include <cmath>
#include <numbers>

#include "core/ClassBuilder.h"
#include "core/Time.h"

SL_REGISTER_COMPONENT(MovingObstacle)

void MovingObstacle::reflect(sl::ClassBuilder<MovingObstacle>& c) {
    c.field("swing", &MovingObstacle::swing)
        .field("slide", &MovingObstacle::slide)
        .field("period", &MovingObstacle::period, sl::FieldRule::positive)
        .field("phase", &MovingObstacle::phase)
        .state("elapsed", &MovingObstacle::elapsed);
}

void MovingObstacle::start() {
    basePosition = gameObject()->localPosition();
    baseEuler = gameObject()->localEulerAngles();
    place();
}

void MovingObstacle::update() {
    elapsed += sl::Time::deltaTime();
    place();
}

// Sine motion: slow at either end, where a driver sees it turn and can time the run.
void MovingObstacle::place() {
    // With period 3 and phase 0.25 the object starts at sin(pi / 2) = 1, one far end, and 1.5 s
    // later is at -1, the other.
    const double turn = 2 * std::numbers::pi * (double(elapsed) / double(period) + double(phase));
    const float s = float(std::sin(turn));
    sl::GameObject& self = *gameObject();
    self.setLocalEulerAngles(baseEuler + sl::Vec3(swing * s, 0, 0));
    self.setLocalPosition(basePosition + sl::Vec3(slide * s, 0, 0));
}
