/*
 * Moves the ball one step per routine: each moveBall takes a step or moves on to the next point,
 * then starts a fresh routine for what follows. The position along the path is kept in index,
 * which only grows, so a later entry carries on from the point reached so far.
 */
#include "RollingBall.h"

#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/Time.h"
#include "core/World.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

SL_REGISTER_COMPONENT(RollingBall)

void RollingBall::reflect(sl::ClassBuilder<RollingBall>& c) {
    c.field("cubes", &RollingBall::cubes)
        .field("ball", &RollingBall::ball)
        .field("isGravity", &RollingBall::isGravity)
        .field("speed", &RollingBall::speed)
        .state("index", &RollingBall::index)
        .state("dist", &RollingBall::dist)
        .op("moveBall", &RollingBall::moveBall);
}

static constexpr float kArrivedDistance = 1.0f;
static constexpr float kTurnPerStep = 3;  // degrees about the ball's own up axis
static constexpr double kStepWait = 0.001;  // ends on the next frame

// Every entry starts one more chain: they share index and move the same ball.
void RollingBall::onTriggerEnter(sl::Collider& other) {
    if (!other.gameObject()->compareTag("Player") || !ball) return;
    if (isGravity) {
        if (auto* body = ball->getComponent<sl::Rigidbody>()) body->setKinematic(false);
    } else {
        ball->setActive(true);
    }
    startRoutine(moveBall());
}

sl::Routine RollingBall::moveBall() {
    // An empty point ends the chain here, leaving the ball where it is and the group in place.
    if (!ball || index < 0 || index >= int(cubes.size()) || !cubes[index]) co_return;
    const sl::Vec3 target = cubes[index]->position();
    dist = sl::distance(ball->position(), target);
    // Within 1 unit counts as arrived, so the ball turns towards the next point without touching
    // this one.
    if (dist > kArrivedDistance) {
        // Travel follows frame time: speed 10 over a 0.02 second frame gives 0.2 units.
        ball->setPosition(sl::moveTowards(ball->position(), target, speed * sl::Time::deltaTime()));
        ball->rotate({0, kTurnPerStep, 0});
        co_await sl::waitSeconds(kStepWait);
        startRoutine(moveBall());
        co_return;
    }
    if (index == int(cubes.size()) - 1) {
        if (sl::GameObject* group = gameObject()->parent()) sl::World::destroy(*group);
        co_return;
    }
    index += 1;
    startRoutine(moveBall());
}
