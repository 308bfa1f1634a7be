/*
 * Runs a Bullet world beside the scene's objects. Colliders become parts and rigidbodies become
 * bodies; a body's solid parts are children of one compound shape, while other parts with a shape
 * have a collision object of their own. advance turns frame time into fixed steps, and each step
 * copies places and velocities into Bullet, simulates, copies the results back, then compares what
 * the volumes touch with what they touched before and sends the events. Bullet's objects hold raw
 * pointers to parts, bodies and shapes, so they must leave the dynamics world before what they
 * point at is freed.
 */
#include "physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/ColliderShape.h"
#include "physics/Rigidbody.h"
#include "physics/TriggerEvents.h"

namespace sl {

using bullet::toBt;
using bullet::toQuat;
using bullet::toVec3;

namespace {

// Bullet objects point back at what owns them: a collider's part or a body.
enum OwnerKind { PartOwner = 1, BodyOwner = 2 };
constexpr int AllGroups = btBroadphaseProxy::AllFilter;

// Bullet's default pools hold 4,096 contact manifolds and algorithms (4.4 MB) up front;
// a level touches a few hundred at most, and a full pool only falls back to the heap.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}


// Multiplies the local scales axis by axis up the parent chain, so 2 under a parent of 3 gives 6;
// rotations along the chain are not taken into account.
Vec3 worldScale(const GameObject& o) {
    Vec3 s = o.localScale();
    for (const GameObject* p = o.parent(); p; p = p->parent()) s *= p->localScale();
    return s;
}

btTransform objectTransform(const GameObject& o) {
    return btTransform(toBt(glm::normalize(o.rotation())), toBt(o.position()));
}

// The identity basis as such: the one Bullet builds from the identity rotation has the
// same bits, and building it is most of the work of every collider's follow.
btTransform offset(const Vec3& v) { return btTransform(btMatrix3x3::getIdentity(), toBt(v)); }

// The shapes a contact test found touching, by compound child (-1: the whole object).
struct Contacts : btCollisionWorld::ContactResultCallback {
    explicit Contacts(const btCollisionObject& volume) : volume(volume) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        // Bullet also reports points that are close but still apart, with a positive distance;
        // only those at zero or below count as touching.
        if (cp.getDistance() > 0) return 0;
        // The volume can be on either side of the pair, so the index is taken from the side that
        // is not the volume.
        const int child = w0->getCollisionObject() == &volume ? index1 : index0;
        if (std::find(children.begin(), children.end(), child) == children.end()) children.push_back(child);
        return 0;
    }
    const btCollisionObject& volume;
    std::vector<int> children;
};

// Volumes are tested exactly after each step (scanTrigger): the step itself skips them.
void skipVolumes(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // Returning skips only the contact calculation: the pair stays in the broadphase, which feeds
    // the ghost's list of overlapping objects that scanTrigger reads. contactPairTest does not
    // come through here.
    for (btBroadphaseProxy* proxy : {pair.m_pProxy0, pair.m_pProxy1})
        if (static_cast<btCollisionObject*>(proxy->m_clientObject)->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
            return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The nearest hit, remembering which child of a compound it was.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet puts the child's number in m_triangleIndex. It calls this only
        // with a hit no farther than the best so far, so the last number stored belongs to the
        // final hit. On a triangle mesh the field is a triangle number, which is why raycast uses
        // it only for bodies.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int child = -1;
};

}  // namespace

// --- the world of an engine ---

// The engine's own service: the world ends with the engine, after its scenes.
struct PhysicsWorld::Slot {
    std::unique_ptr<PhysicsWorld> world;
};

PhysicsWorld& PhysicsWorld::attach(Engine& engine) {
    if (PhysicsWorld* existing = of(engine)) return *existing;
    Slot& slot = engine.service<Slot>();
    slot.world.reset(new PhysicsWorld());
    PhysicsWorld* world = slot.world.get();
    // The slot's services go before the engine's signals, which emit no more by then.
    engine.phase(FramePhase::Physics).connectForever([world](double scaledSeconds) { world->advance(scaledSeconds); });
    return *world;
}

PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
    const Slot* slot = engine.findService<Slot>();
    return slot ? slot->world.get() : nullptr;
}

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(smallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      ghostCallback_(std::make_unique<btGhostPairCallback>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    // Without this callback a btGhostObject's list of overlapping objects stays empty, and no
    // volume would report anything.
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
    dispatcher_->setNearCallback(skipVolumes);
    // Only what moves needs new bounds; what we move ourselves is updated as we move it.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::~PhysicsWorld() {
    // The back pointers are cleared for colliders and rigidbodies that outlive the world: a
    // collider destroyed later then sees a null `world_` and makes no call here.
    for (auto& b : bodies_) {
        dynamics_->removeRigidBody(b->body.get());
        b->rigidbody->world_ = nullptr;
        b->rigidbody->body_ = nullptr;
    }
    for (auto& p : parts_) {
        if (p->object) dynamics_->removeCollisionObject(p->object.get());
        p->collider->world_ = nullptr;
    }
    // Bodies go first, since their compounds point at shapes that the parts own.
    bodies_.clear();
    parts_.clear();
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
}

Vec3 PhysicsWorld::gravity() const { return toVec3(dynamics_->getGravity()); }

void PhysicsWorld::setGravity(const Vec3& gravity) {
    dynamics_->setGravity(toBt(gravity));
    // An empty `applied` makes the next pullBodies apply the settings afresh, which hands the new
    // gravity to the bodies that use it, sleeping ones included; Bullet's own setGravity passes
    // over those.
    for (auto& b : bodies_) b->applied.reset();
    wakeAll();
}

// --- registration ---

PhysicsWorld::Body* PhysicsWorld::bodyOf(const GameObject* object) const {
    for (auto& b : bodies_)
        if (b->object == object) return b.get();
    return nullptr;
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.world_) return;
    auto part = std::make_unique<Part>();
    part->collider = &collider;
    part->serial = nextSerial_++;
    part->scale = worldScale(*collider.gameObject());
    part->shape = collider.makeShape(part->scale);
    collider.world_ = this;
    Part& placed = *part;
    // Listed before place is called, because rebuildBody gathers a body's children from parts_.
    // Parts are held by pointer, so the address Bullet keeps as user pointer stays good when the
    // vector grows.
    parts_.push_back(std::move(part));
    place(placed);
    if (!collider.isTrigger()) wakeAll();
}

// Also called from ~Collider, when the derived class is already gone, so nothing here may call
// makeShape or canMove on this collider.
void PhysicsWorld::remove(Collider& collider) {
    collider.world_ = nullptr;
    auto it = std::find_if(parts_.begin(), parts_.end(), [&](auto& p) { return p->collider == &collider; });
    if (it == parts_.end()) return;
    // The part leaves the list but lives to the end of the function: rebuildBody no longer finds
    // it, while the old compound can still point at its shape until it is replaced.
    std::unique_ptr<Part> part = std::move(*it);
    parts_.erase(it);
    if (part->object) dynamics_->removeCollisionObject(part->object.get());
    if (Body* body = part->body) rebuildBody(*body);  // before the part's shape goes
    purge(collider);
    if (!collider.isTrigger()) wakeAll();
}

void PhysicsWorld::add(Rigidbody& rigidbody) {
    if (rigidbody.world_) return;
    GameObject* object = rigidbody.gameObject();
    if (bodyOf(object)) {
        DebugLog::error(object->path() + " has more than one Rigidbody; only the first one moves it");
        return;
    }
    auto body = std::make_unique<Body>();
    body->rigidbody = &rigidbody;
    body->object = object;
    rigidbody.world_ = this;
    Body& added = *body;
    bodies_.push_back(std::move(body));
    // The object's solid colliders stop being static and make up the body.
    for (auto& p : parts_)
        if (p->collider->gameObject() == object && p->object && !p->collider->isTrigger() && p->collider->canMove()) {
            dynamics_->removeCollisionObject(p->object.get());
            p->object.reset();
        }
    rebuildBody(added);
    // Only now does bodyOf find a body here, so the object's volumes can be paired with static
    // shapes, which they must report from now on.
    refreshTriggerMasks(object);
    wakeAll();
}

void PhysicsWorld::remove(Rigidbody& rigidbody) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& b) { return b->rigidbody == &rigidbody; });
    if (it == bodies_.end()) return;
    std::unique_ptr<Body> body = std::move(*it);
    // Erased before the colliders are placed again: place would otherwise find this body and
    // rebuild it, and refreshTriggerMasks would still see one.
    bodies_.erase(it);
    dynamics_->removeRigidBody(body->body.get());
    // Read back so that a rigidbody added again goes on from these velocities, which rebuildBody
    // gives to a new body.
    rigidbody.velocity_ = toVec3(body->body->getLinearVelocity());
    rigidbody.angularVelocity_ = toVec3(body->body->getAngularVelocity());
    rigidbody.world_ = nullptr;
    rigidbody.body_ = nullptr;
    // Its colliders, if still live, stay where they are as static shapes.
    for (Part* p : body->parts) {
        p->body = nullptr;
        place(*p);
    }
    refreshTriggerMasks(rigidbody.gameObject());
    wakeAll();
}

void PhysicsWorld::place(Part& part) {
    if (!part.shape) return;
    Collider& c = *part.collider;
    GameObject& o = *c.gameObject();
    if (!c.isTrigger() && c.canMove())
        if (Body* body = bodyOf(&o)) {
            rebuildBody(*body);
            return;
        }
    std::unique_ptr<btCollisionObject> object;
    if (c.isTrigger())
        object = std::make_unique<btGhostObject>();
    else
        object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&part.shape->shape());
    object->setUserPointer(&part);
    object->setUserIndex(PartOwner);
    part.lastPosition = o.position();
    part.lastEuler = o.eulerAngles();
    // The centre is scaled first, then turned and shifted with the object: a centre of (1, 0, 0)
    // at scale 2 lies two units along the object's own x axis.
    object->setWorldTransform(objectTransform(o) * offset(c.center() * part.scale));
    if (c.isTrigger()) {
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        dynamics_->addCollisionObject(object.get(), TriggerGroup, triggerMask(&o));
    } else {
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);  // static: its bounds change only when we move it
        // Bullet pairs two objects only when each one's mask accepts the other's group, so this
        // keeps static shapes from pairing with each other and with kinematic bodies.
        dynamics_->addCollisionObject(object.get(), StaticGroup, AllGroups & ~(StaticGroup | KinematicGroup));
    }
    part.object = std::move(object);
}

void PhysicsWorld::rebuildBody(Body& b) {
    auto compound = std::make_unique<btCompoundShape>(false);
    b.parts.clear();
    for (auto& p : parts_) {
        const Collider& c = *p->collider;
        if (!p->shape || c.isTrigger() || !c.canMove() || c.gameObject() != b.object) continue;
        p->body = &b;
        // `parts` must keep the order of the addChildShape calls: touching and raycast turn a
        // child number back into a part by indexing it, so child 2 has to be parts[2]. A part
        // without a shape is left out of both.
        b.parts.push_back(p.get());
        compound->addChildShape(offset(c.center() * p->scale), &p->shape->shape());
    }
    // A rigidbody without solid colliders still moves and needs a shape, so it gets the empty one,
    // which collides with nothing. `parts` then stays empty.
    if (b.parts.empty()) compound->addChildShape(btTransform::getIdentity(), emptyShape_.get());

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(BodyOwner);
        const btTransform t = objectTransform(*b.object);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.lastPosition = b.object->position();
        b.lastEuler = b.object->eulerAngles();
        b.body->setLinearVelocity(toBt(b.rigidbody->velocity_));
        b.body->setAngularVelocity(toBt(b.rigidbody->angularVelocity_));
        b.lastVelocity = b.rigidbody->velocity_;
        b.lastAngularVelocity = b.rigidbody->angularVelocity_;
        b.rigidbody->body_ = b.body.get();
    } else {
        // The body keeps its place and velocity. It leaves the world because its contacts and
        // bounds belong to the old shape, and applySettings below adds it again.
        dynamics_->removeRigidBody(b.body.get());
        b.body->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);  // the old one goes only now that nothing uses it
    b.applied.reset();
    applySettings(b);
}

void PhysicsWorld::applySettings(Body& b) {
    const RigidbodySettings s = b.rigidbody->settings();
    if (b.applied && *b.applied == s) return;
    btRigidBody& body = *b.body;
    // Group and mask are given when a body is added, so a change between kinematic and dynamic
    // needs it taken out and put back. A body just made has no broadphase handle yet and is only
    // added.
    if (body.getBroadphaseHandle()) dynamics_->removeRigidBody(&body);

    // Bullet takes zero mass to mean immovable, so a kinematic body gets it, while a dynamic one
    // set to 0 or less is raised to 1e-7.
    const float mass = s.isKinematic ? 0.0f : std::max(s.mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.compound->calculateLocalInertia(mass, inertia);
    // This marks a body of zero mass as static, so the collision flags can be corrected only
    // afterwards.
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // A kinematic body is not static: Bullet must still derive its velocity each step.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);

    int bodyFlags = body.getFlags() & ~(BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (!s.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    // Bullet's gyroscopic term ignores the angular factor: a locked axis would creep.
    if (!s.locks[3] && !s.locks[4] && !s.locks[5]) bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(bodyFlags);
    body.setGravity(s.useGravity ? dynamics_->getGravity() : btVector3(0, 0, 0));
    // A locked axis gets the factor 0 and a free one 1: with only locks[1] set, the linear factor
    // is (1, 0, 1).
    body.setLinearFactor(btVector3(!s.locks[0], !s.locks[1], !s.locks[2]));
    body.setAngularFactor(btVector3(!s.locks[3], !s.locks[4], !s.locks[5]));
    body.setDamping(0, 0);  // drag is ours (dampAndLock)
    if (s.isKinematic)
        dynamics_->addRigidBody(&body, KinematicGroup, AllGroups & ~(StaticGroup | KinematicGroup));
    else
        dynamics_->addRigidBody(&body, DynamicGroup, AllGroups);
    // Kinematic bodies stay awake: Bullet derives their velocity only while they are.
    body.forceActivationState(s.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.applied = s;
}

// A volume without a body never reports static shapes, so it does not pair with them.
int PhysicsWorld::triggerMask(const GameObject* object) const {
    return bodyOf(object) ? AllGroups : AllGroups & ~StaticGroup;
}

void PhysicsWorld::refreshTriggerMasks(const GameObject* object) {
    for (auto& p : parts_)
        if (p->object && p->collider->isTrigger() && p->collider->gameObject() == object) {
            dynamics_->removeCollisionObject(p->object.get());
            dynamics_->addCollisionObject(p->object.get(), TriggerGroup, triggerMask(object));
        }
}

void PhysicsWorld::wakeAll() {
    for (auto& b : bodies_)
        if (b->applied && !b->applied->isKinematic) b->body->activate(true);
}

// Other trigger volumes forget a collider that left the world, without an exit.
void PhysicsWorld::purge(const Collider& collider) {
    for (auto& p : parts_)
        std::erase_if(p->overlaps, [&](const Overlap& o) { return o.collider.get() == &collider; });
}

// --- stepping ---

void PhysicsWorld::advance(double scaledSeconds) {
    // The negated comparison refuses NaN along with zero and negative times.
    if (!(scaledSeconds > 0)) return;
    accumulator_ += scaledSeconds;
    // The tolerance absorbs the rounding of frame lengths that add up to one step.
    constexpr double tolerance = 1e-9;
    int steps = 0;
    while (accumulator_ + tolerance >= fixedStep && steps < maxStepsPerFrame) {
        accumulator_ -= fixedStep;
        ++steps;
        step();
    }
    // A whole step is left only when the cap ended the loop. Whole steps are then dropped and the
    // fraction kept, so a backlog of 3.25 steps becomes 0.25 and later frames do not have to catch
    // up.
    if (accumulator_ >= fixedStep) accumulator_ = std::fmod(accumulator_, fixedStep);
    // The tolerance can let a step run a hair early, which leaves the remainder just below zero.
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::step() {
    // Comes first because it fills in `applied`, which dampAndLock and pushBodies read without
    // testing it, and because changes made to the objects since the last step must reach Bullet
    // before it simulates.
    pullBodies();
    followObjects(false);
    dampAndLock();
    // With zero substeps Bullet makes one step of exactly the length given and keeps no time of
    // its own; advance has already divided the time.
    dynamics_->stepSimulation(btScalar(fixedStep), 0, btScalar(fixedStep));
    pushBodies();
    // Volumes on objects the bodies have just moved must be in place for the scan; solid shapes
    // wait for the first call in the next step.
    followObjects(true);
    ++steps_;
    std::vector<TriggerEvent> events;
    scanTriggers(events);
    // Events are sent only after the scan, because handlers may add or remove colliders and so
    // change parts_ while it is being walked. An event whose volume or shape has gone by its turn
    // is skipped.
    for (auto& e : events) {
        if (!e.volume || !e.shape) continue;
        if (e.entering)
            TriggerEvents::enter(*e.volume, *e.shape);
        else
            TriggerEvents::exit(*e.volume, *e.shape);
    }
}

void PhysicsWorld::pullBodies() {
    bool moved = false;
    for (auto& bp : bodies_) {
        Body& b = *bp;
        applySettings(b);
        btRigidBody& body = *b.body;
        const Vec3 position = b.object->position(), euler = b.object->eulerAngles();
        // The last place is the one physics itself read or wrote, so a difference means that
        // something else moved the object, and the body is put there.
        if (position != b.lastPosition || euler != b.lastEuler) {
            const btTransform t = objectTransform(*b.object);
            body.setWorldTransform(t);
            // A kinematic body keeps its previous place here so Bullet derives its velocity.
            if (!b.applied->isKinematic) body.setInterpolationWorldTransform(t);
            dynamics_->updateSingleAabb(&body);
            b.lastPosition = position;
            b.lastEuler = euler;
            moved = true;
        }
        Rigidbody& rb = *b.rigidbody;
        // The same test for velocities set on the Rigidbody. The last values are not updated here,
        // as pushBodies stores new ones after the simulation.
        if (rb.velocity_ != b.lastVelocity || rb.angularVelocity_ != b.lastAngularVelocity) {
            body.setLinearVelocity(toBt(rb.velocity_));
            body.setAngularVelocity(toBt(rb.angularVelocity_));
            body.activate(true);
        }
    }
    if (moved) wakeAll();
}

void PhysicsWorld::followObjects(bool triggersOnly) {
    bool solidMoved = false;
    for (auto& p : parts_) {
        if (!p->object || (triggersOnly && !p->collider->isTrigger())) continue;
        const GameObject& o = *p->collider->gameObject();
        // Most colliders never move: an unchanged count spares reading and comparing.
        const std::uint64_t changes = o.placeChanges();
        if (changes == p->seenPlaceChanges) continue;
        const Vec3 position = o.position(), euler = o.eulerAngles();
        // A NaN never compares equal (not even to itself): such a place is compared every step.
        if (position == position && euler == euler) p->seenPlaceChanges = changes;
        if (position == p->lastPosition && euler == p->lastEuler) continue;
        p->object->setWorldTransform(objectTransform(o) * offset(p->collider->center() * p->scale));
        dynamics_->updateSingleAabb(p->object.get());
        p->lastPosition = position;
        p->lastEuler = euler;
        solidMoved = solidMoved || !p->collider->isTrigger();
    }
    if (solidMoved) wakeAll();
}

void PhysicsWorld::dampAndLock() {
    const float dt = float(fixedStep);
    for (auto& b : bodies_) {
        const RigidbodySettings& s = *b->applied;
        if (s.isKinematic) continue;
        // Dividing by 1 + drag * dt cannot reverse the motion, however large the drag: where drag
        // * dt is 0.25, a speed of 10 becomes 8. Negative drag counts as zero.
        btVector3 v = b->body->getLinearVelocity() * (1 / (1 + std::max(0.0f, s.drag) * dt));
        btVector3 w = b->body->getAngularVelocity() * (1 / (1 + std::max(0.0f, s.angularDrag) * dt));
        for (int axis = 0; axis < 3; ++axis) {
            // The factors set in applySettings hold back only forces and impulses, so a velocity
            // already present on a locked axis, such as one taken from the Rigidbody, is cleared
            // here.
            if (s.locks[size_t(axis)]) v[axis] = 0;
            if (s.locks[size_t(3 + axis)]) w[axis] = 0;
        }
        b->body->setLinearVelocity(v);
        b->body->setAngularVelocity(w);
    }
}

void PhysicsWorld::pushBodies() {
    for (auto& bp : bodies_) {
        Body& b = *bp;
        Rigidbody& rb = *b.rigidbody;
        // A kinematic body is placed by its object, so only the velocity Bullet derived is copied
        // back.
        if (!b.applied->isKinematic) {
            const btTransform& t = b.body->getWorldTransform();
            b.object->setPosition(toVec3(t.getOrigin()));
            b.object->setEulerAngles(eulerFromQuat(toQuat(t.getRotation())));
            // Read back from the object and not from Bullet: the way through Euler angles can
            // change the last bits, and any difference would look to the next pullBodies like a
            // move from outside.
            b.lastPosition = b.object->position();
            b.lastEuler = b.object->eulerAngles();
        }
        rb.velocity_ = b.lastVelocity = toVec3(b.body->getLinearVelocity());
        rb.angularVelocity_ = b.lastAngularVelocity = toVec3(b.body->getAngularVelocity());
    }
}

// --- trigger volumes ---

void PhysicsWorld::scanTriggers(std::vector<TriggerEvent>& events) {
    const bool anyVolume =
        std::any_of(parts_.begin(), parts_.end(), [](auto& p) { return p->object && p->collider->isTrigger(); });
    if (!anyVolume) return;
    // Volumes moved after the step: bring the broadphase's pairs up to date.
    dynamics_->updateAabbs();
    dynamics_->computeOverlappingPairs();
    for (auto& p : parts_)
        if (p->object && p->collider->isTrigger()) scanTrigger(*p, events);
}

void PhysicsWorld::scanTrigger(Part& volume, std::vector<TriggerEvent>& events) {
    const GameObject& vo = *volume.collider->gameObject();
    // The list is emptied without events, so shapes still inside are reported as entering if the
    // volume is scanned live again.
    if (!vo.isLive() || vo.isPendingDestroy()) {
        volume.overlaps.clear();
        return;
    }
    auto& ghost = static_cast<btGhostObject&>(*volume.object);
    // Nothing near it and nothing inside before: nothing entered or left.
    if (ghost.getNumOverlappingObjects() == 0 && volume.overlaps.empty()) return;
    std::vector<Part*> inside;
    // The ghost lists what the broadphase found near by bounding box; touching keeps the parts in
    // real contact.
    for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) touching(volume, *ghost.getOverlappingObject(i), inside);
    // Sorting puts duplicates side by side for unique, and gives the walk below the order it
    // relies on. Serials grow with each add, so older colliders come first.
    std::sort(inside.begin(), inside.end(), [](Part* a, Part* b) { return a->serial < b->serial; });
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());

    std::vector<Overlap> now;
    now.reserve(inside.size());
    for (Part* p : inside) now.push_back({p->serial, p->collider});
    // Both lists are sorted by serial: walk them together.
    size_t a = 0, b = 0;
    // With {2, 5} recorded and {5, 7} present, 2 is only in the old list and exits, 5 is in both
    // and stays silent, and 7 is only in the new list and enters.
    while (a < volume.overlaps.size() || b < now.size()) {
        if (b == now.size() || (a < volume.overlaps.size() && volume.overlaps[a].serial < now[b].serial)) {
            const Overlap& gone = volume.overlaps[a++];
            const Collider* c = gone.collider.get();
            // A shape being destroyed just disappears, as a switched-off one does.
            if (c && c->gameObject()->isLive() && !c->gameObject()->isPendingDestroy())
                events.push_back({volume.collider, gone.collider, false});
        } else if (a == volume.overlaps.size() || now[b].serial < volume.overlaps[a].serial) {
            events.push_back({volume.collider, now[b++].collider, true});
        } else {
            ++a, ++b;
        }
    }
    // Recorded before step sends the events, so a handler that removes a collider has it purged
    // from the current list.
    volume.overlaps = std::move(now);
}

// The parts of `other` that touch the volume and take part in its events.
void PhysicsWorld::touching(Part& volume, btCollisionObject& other, std::vector<Part*>& out) {
    const GameObject* vo = volume.collider->gameObject();
    const bool volumeMoves = bodyOf(vo) != nullptr;
    auto eligible = [&](const Part& p) {
        const GameObject* o = p.collider->gameObject();
        if (o == vo || !o->isLive() || o->isPendingDestroy()) return false;
        // Two volumes make one pair: the older one reports it.
        if (p.collider->isTrigger() && p.serial < volume.serial) return false;
        // Static against static never reports.
        return volumeMoves || p.body || bodyOf(o);
    };
    std::vector<Part*> candidates;
    if (other.getUserIndex() == PartOwner) {
        Part* p = static_cast<Part*>(other.getUserPointer());
        if (eligible(*p)) candidates.push_back(p);
    } else if (other.getUserIndex() == BodyOwner) {
        for (Part* p : static_cast<Body*>(other.getUserPointer())->parts)
            if (eligible(*p)) candidates.push_back(p);
    }
    if (candidates.empty()) return;
    Contacts contacts(*volume.object);
    dynamics_->contactPairTest(volume.object.get(), &other, contacts);
    // A part's own object counts on any contact; the numbers collected for it, such as a mesh's
    // triangles, are not needed.
    if (other.getUserIndex() == PartOwner) {
        if (!contacts.children.empty()) out.push_back(candidates.front());
        return;
    }
    const auto& parts = static_cast<Body*>(other.getUserPointer())->parts;
    // A child number is an index into the body's parts. One that is negative or out of range can
    // be assigned only if the body has a single part; with more, the contact is dropped.
    for (int child : contacts.children) {
        Part* p = child >= 0 && size_t(child) < parts.size() ? parts[size_t(child)]
                  : parts.size() == 1                        ? parts[0]
                                                             : nullptr;
        if (p && std::find(candidates.begin(), candidates.end(), p) != candidates.end()) out.push_back(p);
    }
}

// --- queries ---

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& from, const Vec3& to, bool ignoreTriggers) const {
    ClosestHit hit(toBt(from), toBt(to));
    // Bullet lets a ray hit an object only when each side's mask accepts the other's group. The
    // masks given to static shapes, bodies and volumes all accept DynamicGroup, so the ray is cast
    // under it.
    hit.m_collisionFilterGroup = DynamicGroup;
    hit.m_collisionFilterMask = ignoreTriggers ? AllGroups & ~TriggerGroup : AllGroups;
    dynamics_->rayTest(toBt(from), toBt(to), hit);
    if (!hit.hasHit()) return std::nullopt;
    RaycastHit out;
    out.point = toVec3(hit.m_hitPointWorld);
    out.normal = toVec3(hit.m_hitNormalWorld.normalized());
    // The fraction runs from 0 at `from` to 1 at `to`: 0.25 of a ray 8 units long is a distance of
    // 2.
    out.distance = hit.m_closestHitFraction * distance(from, to);
    const btCollisionObject* object = hit.m_collisionObject;
    if (object->getUserIndex() == PartOwner) {
        out.collider = static_cast<Part*>(object->getUserPointer())->collider;
    } else if (object->getUserIndex() == BodyOwner) {
        const auto& parts = static_cast<Body*>(object->getUserPointer())->parts;
        if (hit.child >= 0 && size_t(hit.child) < parts.size())
            out.collider = parts[size_t(hit.child)]->collider;
        else if (parts.size() == 1)
            out.collider = parts[0]->collider;
    }
    return out;
}

}  // namespace sl
