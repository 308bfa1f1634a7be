#pragma once
// The physics world of an engine: Bullet stepped at a fixed 1/60 s of scaled time.
//
// One world per engine. It is created by attach(engine) — the app and tests call it
// at start-up — or, failing that, lazily when the first Rigidbody or Collider goes
// live. It lives as long as its engine: it is one of the engine's services, so it goes
// away with them, after the engine has torn its scenes down.
//
// Each frame the physics phase adds the frame's scaled seconds to an accumulator and
// runs whole fixed steps, at most maxStepsPerFrame of them (a longer frame loses the
// rest, so the world slows instead of spiralling). Time scale 0 stops the world;
// 0.001 runs one step every thousand frames. Each step:
//   1. objects moved by game code since the last step move their bodies (dynamic
//      bodies keep their velocity); kinematic bodies, static colliders and trigger
//      volumes follow their objects; changed Rigidbody settings are applied;
//   2. drag and the locks act on the velocities, and Bullet steps;
//   3. dynamic bodies write their position and Euler angles back to their objects;
//   4. trigger volumes find, by an exact contact test, the shapes inside them and
//      report those that entered or left since the last step.
// Dynamic bodies at rest fall asleep as Bullet lets them; anything solid that moves,
// appears or goes away wakes them all, so nothing is left hanging in the air.
// Everything is kept in registration order, never by address, so the same inputs
// give bit-identical results in every run.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "physics/RaycastHit.h"
#include "physics/RigidbodySettings.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCompoundShape;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btRigidBody;

namespace sl {

class Collider;
class ColliderShape;
class Engine;
class GameObject;
class Rigidbody;

class PhysicsWorld {
public:
    static constexpr double fixedStep = 1.0 / 60;
    static constexpr int maxStepsPerFrame = 4;
    // Collision groups. Rays that ignore triggers leave out TriggerGroup.
    static constexpr int DynamicGroup = 1;
    static constexpr int StaticGroup = 2;
    static constexpr int KinematicGroup = 4;
    static constexpr int TriggerGroup = 64;

    // The engine's world, created on first use.
    static PhysicsWorld& attach(Engine& engine);
    // The engine's world, or null when it has none yet.
    static PhysicsWorld* of(const Engine& engine);

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics phase of a frame.
    void advance(double scaledSeconds);
    // One fixed step, whatever the clock says.
    void step();
    std::uint64_t stepCount() const { return steps_; }

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);

    // The nearest shape on the segment from → to.
    std::optional<RaycastHit> raycast(const Vec3& from, const Vec3& to, bool ignoreTriggers = true) const;

    btDiscreteDynamicsWorld& bulletWorld() { return *dynamics_; }

    // Called by the components as they go live and leave.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);

private:
    struct Body;
    struct Slot;
    struct Overlap {
        std::uint64_t serial;
        Handle<Collider> collider;
    };
    // A live collider. A solid collider whose object has a body is a part of that
    // body's shape; otherwise it has its own Bullet object (static or a trigger).
    struct Part {
        Collider* collider = nullptr;
        std::uint64_t serial = 0;
        Vec3 scale{1};
        std::unique_ptr<ColliderShape> shape;
        std::unique_ptr<btCollisionObject> object;
        Body* body = nullptr;
        Vec3 lastPosition{0}, lastEuler{0};
        std::uint64_t seenPlaceChanges = 0;  // the object's placeChanges() when it was last compared
        std::vector<Overlap> overlaps;  // trigger volumes: the shapes inside, by serial
    };
    struct Body {
        Rigidbody* rigidbody = nullptr;
        GameObject* object = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<Part*> parts;  // in the compound's child order
        std::unique_ptr<btRigidBody> body;
        std::optional<RigidbodySettings> applied;
        Vec3 lastPosition{0}, lastEuler{0};
        Vec3 lastVelocity{0}, lastAngularVelocity{0};
    };
    struct TriggerEvent {
        Handle<Collider> volume, shape;
        bool entering;
    };

    PhysicsWorld();

    Body* bodyOf(const GameObject* object) const;
    void place(Part& part);
    void rebuildBody(Body& body);
    void applySettings(Body& body);
    void pullBodies();
    void followObjects(bool triggersOnly);
    void dampAndLock();
    void pushBodies();
    void scanTriggers(std::vector<TriggerEvent>& events);
    void scanTrigger(Part& volume, std::vector<TriggerEvent>& events);
    void touching(Part& volume, btCollisionObject& other, std::vector<Part*>& out);
    void purge(const Collider& collider);
    int triggerMask(const GameObject* object) const;
    void refreshTriggerMasks(const GameObject* object);
    void wakeAll();

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btGhostPairCallback> ghostCallback_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::vector<std::unique_ptr<Part>> parts_;   // by serial
    std::vector<std::unique_ptr<Body>> bodies_;  // by registration
    std::uint64_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;
    double accumulator_ = 0;
};

}  // namespace sl
