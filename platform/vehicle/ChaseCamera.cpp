#include "vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "vehicle/CarController.h"

namespace sl {

SL_REGISTER_COMPONENT(ChaseCamera)

void ChaseCamera::reflect(ClassBuilder<ChaseCamera>& c) {
    c.field("target", &ChaseCamera::target_)
        .field("distance", &ChaseCamera::distance_)
        .field("height", &ChaseCamera::height_)
        .field("lookHeight", &ChaseCamera::lookHeight_)
        .field("followSharpness", &ChaseCamera::followSharpness_)
        .field("turnSharpness", &ChaseCamera::turnSharpness_)
        .field("rollSharpness", &ChaseCamera::rollSharpness_)
        .field("shakeTime", &ChaseCamera::shakeTime_)
        .field("shakeReach", &ChaseCamera::shakeReach_)
        .op("shake", &ChaseCamera::shake);
}

namespace {

constexpr float degrees = float(180 / M_PI);

// The share of the remaining way covered in dt: frame-rate independent easing.
float ease(float sharpness, float dt) { return sharpness <= 0 ? 0 : 1 - std::exp(-sharpness * dt); }

float wrapDegrees(float a) { return a - 360 * std::floor((a + 180) / 360); }

// How far in front of a wall or roof the camera stays, so its near plane does not cut it.
constexpr float kWallClearance = 0.35f;

bool partOf(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The wanted place, or nearer the car where something solid stands between them: in a
// tunnel or against a cliff the camera comes in front of the wall instead of behind it.
Vec3 inFrontOfWalls(const Vec3& eye, const Vec3& wanted, const GameObject& car) {
    PhysicsWorld* world = Engine::exists() ? PhysicsWorld::of(Engine::get()) : nullptr;
    if (!world) return wanted;
    const Vec3 way = wanted - eye;
    const float length = glm::length(way);
    if (length < 1e-3f) return wanted;
    const std::optional<RaycastHit> hit = world->raycast(eye, wanted);
    if (!hit || !hit->collider || partOf(hit->collider->gameObject(), car)) return wanted;
    return eye + way * (std::max(0.0f, hit->distance - kWallClearance) / length);
}

}  // namespace

void ChaseCamera::shake(float strength) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    if (s * shakeReach_ < shaking()) return;
    shakeStrength_ = s;
    shakeLeft_ = shakeTime_;
}

float ChaseCamera::shaking() const {
    return shakeTime_ > 0 && shakeLeft_ > 0 ? shakeReach_ * shakeStrength_ * shakeLeft_ / shakeTime_ : 0;
}

// Two unrelated wobbles, sideways and up, shrinking to nothing: a jolt, not a sway.
Vec3 ChaseCamera::shakeOffset(float dt) {
    const float reach = shaking();
    if (reach <= 0) return Vec3(0);
    const float t = shakeTime_ - shakeLeft_;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    return Vec3(std::sin(t * 61), std::sin(t * 47 + 1.3f), 0) * reach;
}

GameObject* ChaseCamera::target() const {
    if (target_) return target_.get();
    CarController* car = CarController::active();
    return car ? car->gameObject() : nullptr;
}

void ChaseCamera::setTarget(GameObject* target) { target_ = target; }

void ChaseCamera::lateUpdate() {
    GameObject* t = target();
    if (!t) return;
    GameObject& self = *gameObject();
    const float dt = Time::deltaTime();
    const CarController* car = t->getComponent<CarController>();
    const float turning = car && car->held() ? 1.0f : 0.0f;
    withTheCar_ = snap_ ? turning : withTheCar_ + (turning - withTheCar_) * ease(rollSharpness_, dt);
    if (withTheCar_ < 1e-3f) withTheCar_ = 0;
    // Heading only, so that the camera does not roll with the car or dive with its nose.
    // Round a loop the heading is held: the car comes out the way it went in.
    const Vec3 fwd = t->forward();
    const float carHeading = (fwd.x * fwd.x + fwd.z * fwd.z) > 1e-6f ? std::atan2(fwd.x, fwd.z) * degrees : heading_;
    if (snap_) heading_ = carHeading;
    else if (turning == 0)
        heading_ = wrapDegrees(heading_ + wrapDegrees(carHeading - heading_) * ease(turnSharpness_, dt));

    // The offset eases towards distance and height; the place itself moves with the
    // car, so the camera never trails behind at speed.
    const float k = snap_ ? 1 : ease(followSharpness_, dt);
    currentDistance_ += (distance_ - currentDistance_) * k;
    currentHeight_ += (height_ - currentHeight_) * k;
    snap_ = false;
    const float h = heading_ / degrees;
    const Vec3 behind(std::sin(h), 0, std::cos(h));
    const Vec3 wobble = shakeOffset(dt);
    if (withTheCar_ == 0) {
        place(self, *t, behind, Vec3(0, 1, 0), wobble);
        return;
    }
    const float r = withTheCar_;
    const Vec3 along = glm::normalize(behind * (1 - r) + fwd * r + Vec3(0, 1e-4f, 0));
    const Vec3 up = glm::normalize(Vec3(0, 1, 0) * (1 - r) + t->up() * r + Vec3(0, 1e-4f, 0));
    place(self, *t, along, up, wobble);
}

void ChaseCamera::place(GameObject& self, const GameObject& t, const Vec3& behind, const Vec3& up, const Vec3& wobble) {
    const Vec3 eye = t.position() + up * lookHeight_;
    const Vec3 place = inFrontOfWalls(eye, t.position() - behind * currentDistance_ + up * currentHeight_, t);
    // Across the view: right of the camera, and up.
    const Vec3 right = glm::cross(up, behind);
    self.setPosition(place + right * wobble.x + up * wobble.y);

    const Vec3 look = eye - place;
    if (withTheCar_ > 0) {
        if (glm::length(look) < 1e-4f) return;
        self.setRotationLazily(glm::quatLookAtLH(glm::normalize(look), up));
        return;
    }
    const float flat = std::sqrt(look.x * look.x + look.z * look.z);
    if (flat < 1e-4f && std::fabs(look.y) < 1e-4f) return;
    const float yaw = std::atan2(look.x, look.z) * degrees;
    const float pitch = -std::atan2(look.y, flat) * degrees;  // + looks down
    self.setEulerAngles(Vec3(pitch, yaw, 0));
}

}  // namespace sl
