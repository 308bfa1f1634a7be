#pragma once
// A hazard's trigger volume: the vehicle driving in releases a ball that travels
// along a path of points; at the last point the whole hazard group goes away.
#include <vector>

#include "core/Handle.h"
#include "core/Reflect.h"

class RollingBall : public sl::Component {
    SL_COMPONENT(RollingBall)
public:
    void onTriggerEnter(sl::Collider& other) override;
    sl::Routine moveBall();

    std::vector<sl::Handle<sl::GameObject>> cubes;
    sl::Handle<sl::GameObject> ball;
    // True: the ball's body is let go on release; false: the ball is shown.
    bool isGravity = false;
    float speed = 10;

private:
    int index = 0;
    float dist = 0;
};
