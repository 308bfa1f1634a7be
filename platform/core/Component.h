#pragma once
// A behaviour attached to a game object. The engine calls its lifecycle steps:
//   awake      creation step: once, when its object is first active in the hierarchy
//   onEnable   right after awake and at every later activation (while enabled)
//   onDisable  at every deactivation
//   start      scene-start step: once, before its first frame, after the awake of
//              everything loaded with it
//   update / lateUpdate   every frame while live and enabled
//   onDestroy  when its object is destroyed (at the end of the frame)
#include <string>

#include "Object.h"
#include "RoutineHandle.h"

namespace sl {

class ClassInfo;
class Collider;
class GameObject;
class Routine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const ClassInfo& classInfo() const = 0;
    GameObject* gameObject() const { return gameObject_; }

    // The component's own switch; a disabled component gets no updates and no start.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Created, and its object active in the hierarchy.
    bool isLive() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() { updates_ = false; }
    virtual void lateUpdate() { lateUpdates_ = false; }
    virtual void onDestroy() {}
    // A collision shape entered or left a trigger volume on this object or, when this
    // object carries the shape, the volume's object.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}

    // Routines run at once up to their first wait; they end when the object is
    // deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Delayed and repeating calls of an operation of this component, by its name.
    void invoke(const std::string& operation, float delay);
    void invokeRepeating(const std::string& operation, float delay, float interval);
    void cancelInvoke(const std::string& operation);
    void cancelInvoke();
    bool isInvoking(const std::string& operation) const;

    // The component of kind T on its object (null: none). G is GameObject: a template
    // parameter, so that the scene graph need be complete only where this is called.
    template <class T, class G = GameObject>
    T* getComponent() const {
        return static_cast<G*>(gameObject_)->template getComponent<T>();
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class LiveComponents;
    friend class SceneLoader;

    void becomeLive();   // awake if needed, then enable
    void becomeDead();   // disable, end routines
    void enableStep();
    void disableStep();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledLive_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool updates_ = true;       // cleared by the base update(): skip it from then on
    bool lateUpdates_ = true;
    int startRank_ = 0;
};

}  // namespace sl
