#include "vehicle/JoltDetector.h"

#include <algorithm>

#include "core/Engine.h"

namespace sl {

namespace {

struct JoltSignal {
    Signal<const CarJolt&> signal;
};

}  // namespace

Signal<const CarJolt&>& JoltDetector::jolts() { return Engine::get().service<JoltSignal>().signal; }

void JoltDetector::reset() {
    airtime_ = 0;
    quiet_ = 0;
}

std::optional<CarJolt> JoltDetector::step(const Step& s, const CarController* car) {
    // Read before the wheels push: the touchdown step has not yet caught the fall. A
    // car put back at rest has none, whatever its flight was.
    const float fall = -s.velocity.y;
    const float flown = airtime_;
    airtime_ = s.wheelsOnGround == 0 ? airtime_ + s.seconds : 0;
    quiet_ = std::max(0.0f, quiet_ - s.seconds);
    if (quiet_ > 0) return std::nullopt;

    std::optional<CarJolt> jolt;
    const bool touchedDown = s.wheelsOnGround > 0 && flown >= minAirtime;
    if (touchedDown && fall >= minFallSpeed)
        jolt = CarJolt{CarJolt::Kind::Landing, std::min(fall / hardFallSpeed, 1.0f), s.carPosition, fall, car};
    else if (s.contactSpeed >= minImpactSpeed)
        jolt = CarJolt{CarJolt::Kind::Impact, std::min(s.contactSpeed / hardImpactSpeed, 1.0f), s.contactPoint,
                       s.contactSpeed, car};
    if (jolt) quiet_ = quietTime;
    return jolt;
}

}  // namespace sl
