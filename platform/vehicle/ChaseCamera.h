#pragma once
// Follows a car from behind: `distance` behind it along its heading and `height`
// above it, looking at a point `lookHeight` above it; run in the late update, after
// the car has moved. The camera swings round after the car's heading with
// `turnSharpness`, and a new distance or height is reached with `followSharpness`
// (0: never, larger: stiffer; the first frame after switching on snaps). Switched off (its enabled flag), it stops
// following and leaves the camera where it is. The target is `target` when set,
// otherwise the active car. shake() jolts the view for a moment (`shakeTime` scaled
// seconds, up to `shakeReach` metres at strength 1), dying away; it stands still while
// the game is paused.
// Where something solid (a tunnel's roof or wall, a cliff)
// stands between the car and the place it would take, the camera comes in front of it.
// While something holds the car on a deck that turns over (CarController::held(), a
// loop), the camera turns with the car instead: behind it along the deck and above it
// along the car's up, easing over to that and back with `rollSharpness`.
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Reflect.h"

namespace sl {

class ChaseCamera : public Component {
    SL_COMPONENT(ChaseCamera)
public:
    float distance() const { return distance_; }
    float height() const { return height_; }
    void setDistance(float d) { distance_ = d; }
    void setHeight(float h) { height_ = h; }
    GameObject* target() const;
    void setTarget(GameObject* target);
    // strength 0..1; a stronger shake takes over a weaker one under way.
    void shake(float strength);
    float shaking() const;  // the shake's reach now, in metres

    void onEnable() override { snap_ = true; }
    void lateUpdate() override;

private:
    Vec3 shakeOffset(float dt);
    // Behind and above the car, along the world's up or, on a deck that turns over, the car's.
    void place(GameObject& self, const GameObject& target, const Vec3& behind, const Vec3& up, const Vec3& wobble);

    Handle<GameObject> target_;
    float distance_ = 6;
    float height_ = 3;
    float lookHeight_ = 1;
    float followSharpness_ = 8;
    float turnSharpness_ = 5;
    float rollSharpness_ = 4;
    float shakeTime_ = 0.35f;
    float shakeReach_ = 0.3f;
    bool snap_ = true;
    float shakeStrength_ = 0;
    float shakeLeft_ = 0;
    float heading_ = 0;  // degrees about world up
    float currentDistance_ = 6;
    float currentHeight_ = 3;
    float withTheCar_ = 0;  // 0: the world's up, 1: the car's own frame
};

}  // namespace sl
