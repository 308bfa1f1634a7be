#pragma once
// A body moved by the physics world. Dynamic bodies fall, collide and write their
// position and Euler angles back to their object after every physics step; a
// kinematic body follows its object instead. Moving the object from game code
// (setPosition / setEulerAngles) teleports the body and keeps its velocity.
//
// drag and angularDrag damp as the engines this game was designed for do: before
// each fixed step the velocity is scaled by 1 / (1 + drag * step). The locks
// (freezePosition*, freezeRotation*) hold the body still along world axes.
// The body's centre of mass is its object's origin. Colliders of the same object
// make up its shape; angular velocity is in radians per second.
#include <array>

#include "core/Math.h"
#include "core/Reflect.h"
#include "physics/AxisLock.h"
#include "physics/RigidbodySettings.h"

class btRigidBody;

namespace sl {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
    SL_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic) { isKinematic_ = kinematic; }
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }

    // Holds exactly the given axes still and frees the others.
    void setConstraints(AxisLock locks);
    // Position x y z, rotation x y z.
    std::array<bool, 6> constraints() const;

    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);
    // For the next physics step (Force, Acceleration) or at once (Impulse, VelocityChange).
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    RigidbodySettings settings() const;
    // In the physics world (live and enabled); its Bullet body, for the vehicle layer.
    bool isRegistered() const { return world_ != nullptr; }
    btRigidBody* bulletBody() const { return body_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    float mass_ = 1;
    bool isKinematic_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
    bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
    // Mirrors of the body's velocities after each step; kept while out of the world.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};

    PhysicsWorld* world_ = nullptr;
    btRigidBody* body_ = nullptr;
};

}  // namespace sl
