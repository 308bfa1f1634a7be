#pragma once
// Base of the collision shapes. A collider on an object with a Rigidbody moves with
// that body; without one it is static, except a trigger volume, which follows its
// object's transform every physics step.
//
// A trigger volume tells the components of both objects when another shape enters
// or leaves it (onTriggerEnter / onTriggerExit, each with the other collider). Events
// need a Rigidbody on at least one of the two objects, as in the engines this game
// was designed for, so level geometry lying in a volume never reports. A shape or
// volume switched off or destroyed while overlapping just leaves: no exit is sent.
//
// Only colliders on the Rigidbody's own object make up its body; a collider on a
// child object is a shape of its own (static unless the child has a Rigidbody).
//
// Shapes are built in the object's space with its world scale (taken when the
// collider goes live) and `center` as the offset from the object's origin.
#include <memory>
#include <string>

#include "core/Math.h"
#include "core/Reflect.h"

namespace sl {

class ColliderShape;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // The object's first trigger volume that is live, switched on and not on its way
    // out; null when it has none.
    static Collider* liveTriggerOf(const GameObject& object);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    // The object's tag.
    const std::string& tag() const;
    bool compareTag(const std::string& tag) const;
    // The live Rigidbody of its object, if any.
    Rigidbody* attachedRigidbody() const;
    // In the physics world (live and enabled).
    bool isRegistered() const { return world_ != nullptr; }

    // The Bullet shape at this scale; null (with a logged reason) when it has none.
    virtual std::unique_ptr<ColliderShape> makeShape(const Vec3& scale) const = 0;
    // Convex shapes can be part of a moving body; triangle meshes stay static.
    virtual bool canMove() const { return true; }

    void onEnable() override;
    void onDisable() override;

protected:
    template <class C>
    static void reflectCollider(ClassBuilder<C>& c) {
        c.template field<bool>("isTrigger", &Collider::isTrigger_).template field<Vec3>("center", &Collider::center_);
    }
    // Builds the shape again after one of its settings changed while live.
    void rebuild();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vec3 center_{0};
    PhysicsWorld* world_ = nullptr;  // set while registered
};

}  // namespace sl
