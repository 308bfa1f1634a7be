/*
 * Keeps a rigid body's settings and velocities in plain fields and passes them on to Bullet while
 * the component is in the physics world. Setters for mass, drag and locks change only the fields;
 * the world picks them up through settings() at its next step. Velocities and forces go to the
 * Bullet body directly, and the stored velocities stand in while there is no body.
 */
#include "physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "core/ClassBuilder.h"
#include "core/Engine.h"
#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"

namespace sl {

SL_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::reflect(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass_, FieldRule::positive)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("drag", &Rigidbody::drag_, FieldRule::notNegative)
        .field("angularDrag", &Rigidbody::angularDrag_, FieldRule::notNegative)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("freezePositionX", &Rigidbody::freezePositionX_)
        .field("freezePositionY", &Rigidbody::freezePositionY_)
        .field("freezePositionZ", &Rigidbody::freezePositionZ_)
        .field("freezeRotationX", &Rigidbody::freezeRotationX_)
        .field("freezeRotationY", &Rigidbody::freezeRotationY_)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ_)
        .field("velocity", &Rigidbody::velocity_)
        .field("angularVelocity", &Rigidbody::angularVelocity_);
}

// The world keeps a raw pointer to this component, so it has to be taken out before its memory
// goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->remove(*this);
}

void Rigidbody::onEnable() {
    if (Engine::exists()) PhysicsWorld::attach(Engine::get()).add(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->remove(*this);
}

void Rigidbody::setConstraints(AxisLock locks) {
    freezePositionX_ = holds(locks, AxisLock::PositionX);
    freezePositionY_ = holds(locks, AxisLock::PositionY);
    freezePositionZ_ = holds(locks, AxisLock::PositionZ);
    freezeRotationX_ = holds(locks, AxisLock::RotationX);
    freezeRotationY_ = holds(locks, AxisLock::RotationY);
    freezeRotationZ_ = holds(locks, AxisLock::RotationZ);
}

std::array<bool, 6> Rigidbody::constraints() const {
    return {freezePositionX_, freezePositionY_, freezePositionZ_, freezeRotationX_, freezeRotationY_, freezeRotationZ_};
}

RigidbodySettings Rigidbody::settings() const {
    // Filled by position, so the order must match the members of RigidbodySettings.
    return {mass_, isKinematic_, drag_, angularDrag_, useGravity_, constraints()};
}

Vec3 Rigidbody::velocity() const { return body_ ? bullet::toVec3(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& velocity) {
    // Stored before the body check, so a velocity set outside the world is kept.
    velocity_ = velocity;
    if (!body_) return;
    body_->setLinearVelocity(bullet::toBt(velocity));
    // Bullet does not move a sleeping body, so it is woken for the new velocity to take effect.
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? bullet::toVec3(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& velocity) {
    angularVelocity_ = velocity;
    if (!body_) return;
    body_->setAngularVelocity(bullet::toBt(velocity));
    body_->activate(true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    // Taken from the body, not from mass_, which may hold a value not yet applied. With mass 2, an
    // Acceleration of 3 becomes a force of 6. An inverse mass of 0 gives m = 0 instead of a
    // division by zero.
    const float m = body_->getInvMass() > 0 ? 1 / body_->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(bullet::toBt(force)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(bullet::toBt(force * m)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(bullet::toBt(force)); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(bullet::toBt(force * m)); break;
    }
    body_->activate(true);
    // Impulses change the body's velocity at once, so the mirror is refreshed here; forces show
    // only after the next step.
    velocity_ = velocity();
}

}  // namespace sl
