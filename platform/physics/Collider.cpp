/*
 * Enters a collider into the engine's PhysicsWorld when it is enabled and takes it out when it is
 * disabled or destroyed, with `world_` telling whether it is in; a setter that changes a value has
 * the shape of a registered one built again.
 */
#include "physics/Collider.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"

namespace sl {

Collider::~Collider() {
    if (world_) world_->remove(*this);
}

const std::string& Collider::tag() const { return gameObject()->tag(); }

bool Collider::compareTag(const std::string& tag) const { return gameObject()->compareTag(tag); }

void Collider::onEnable() {
    if (Engine::exists()) PhysicsWorld::attach(Engine::get()).add(*this);
}

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::rebuild() {
    if (!world_) return;
    // remove() clears `world_`, so the pointer is kept for the add. The part that add makes has a
    // new serial and no recorded overlaps, so shapes still touching enter anew.
    PhysicsWorld* world = world_;
    world->remove(*this);
    world->add(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    rebuild();
}

void Collider::setCenter(const Vec3& center) {
    if (center_ == center) return;
    center_ = center;
    rebuild();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Rigidbody* rb : gameObject()->getComponents<Rigidbody>())
        if (rb->isRegistered()) return rb;
    return nullptr;
}

Collider* Collider::liveTriggerOf(const GameObject& object) {
    if (object.isPendingDestroy()) return nullptr;
    for (Collider* c : object.getComponents<Collider>())
        if (c->isTrigger() && c->enabled() && c->isLive()) return c;
    return nullptr;
}

}  // namespace sl
