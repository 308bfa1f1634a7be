#pragma once
// A scene object: name, tag, own active flag, parent and ordered children, a
// transform (local position, Euler angles in degrees, scale) and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Math.h"
#include "Object.h"

namespace sl {

class ClassInfo;
class Component;
class LaterChildren;
class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // It and all its parents are active.
    bool activeInHierarchy() const;
    // Switching on first builds the children still kept in a file (see LaterChildren).
    void setActive(bool active);

    // Children built when this object is first switched on.
    void setLaterChildren(std::unique_ptr<LaterChildren> later);
    LaterChildren* laterChildren() const { return laterChildren_.get(); }
    // Builds them now if they are still waiting: false, with the fault in the debug
    // log, when they cannot be built (the object then has none of them).
    bool buildLaterChildren();
    // Lifecycle calls reach its components (active in a live scene, not being destroyed).
    bool isLive() const { return live_; }
    bool isPendingDestroy() const { return pendingDestroy_; }
    // Active in the hierarchy of a live scene and not being destroyed: what look-ups
    // see, also while the scene's creation steps are still running.
    bool activeInLiveScene() const;

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A descendant by a path of names relative to this object ("Panel/Button", "..").
    GameObject* findRelative(std::string_view path);
    // The first child of that name.
    GameObject* childNamed(std::string_view name) const;
    GameObject* root();
    // "/Root/Child/Grandchild".
    std::string path() const;
    Scene* scene() const { return scene_; }

    GameObject* addChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> detachChild(GameObject* child);

    // Transform. World values follow the parents; setting a world value keeps the
    // exact numbers when the parents are neither rotated nor scaled. World values are
    // worked out when first asked for and kept until this object or a parent moves.
    const Vec3& localPosition() const { return localPosition_; }
    const Vec3& localEulerAngles() const {
        settleTurn();
        return localEuler_;
    }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalEulerAngles(const Vec3& e);
    void setLocalScale(const Vec3& s);
    Vec3 position() const;
    void setPosition(const Vec3& world);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& world);
    // setEulerAngles(eulerFromQuat(world)), against the parents as they are now, but
    // worked out only when the angles are next read: a car's wheels are turned this way
    // every frame, and headless nothing reads them. The numbers are the same.
    void setRotationLazily(const Quat& world);
    Quat rotation() const;
    Vec3 up() const;
    Vec3 forward() const;
    void rotate(const Vec3& eulerDegrees);  // about its own axes
    // Local to world, as a matrix.
    glm::mat4 worldMatrix() const;
    // A count that moves whenever its world place may have changed (it, a parent or
    // its parent moved, turned or scaled) since it was last read: a follower keeps the
    // count it saw, and while that still holds the world values are bit for bit the same.
    std::uint64_t placeChanges() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (isKind<T>(*c)) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (isKind<T>(*c)) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    Component* getComponent(const ClassInfo& cls) const;

private:
    friend class Engine;
    friend class Scene;

    // Whether a class is a T never changes, so the cast is worked out once per class:
    // frames ask for components all the time.
    template <class T, class C = Component>  // C: Component is complete where this is used
    static bool isKind(const C& c) {
        static std::vector<std::pair<const std::type_info*, bool>> known;
        const std::type_info* type = &typeid(c);
        for (const auto& [t, is] : known)
            if (t == type) return is;
        const bool is = dynamic_cast<const T*>(&c) != nullptr;
        known.emplace_back(type, is);
        return is;
    }

    // A turn given by setRotationLazily() and not worked out yet.
    struct PendingTurn {
        Quat world;
        Quat parentRotation;
        bool parentsIdentity;
    };
    void settleTurn() const {
        if (turnPending_) settlePendingTurn();
    }
    void settlePendingTurn() const;

    void refreshLive();
    void goLive();
    void goDead();
    void setScene(Scene* scene);
    void markPendingDestroy();
    // Look-ups the engine keeps for the scene are stale.
    void structureChanged() const;

    // Which world values are worked out; a set bit in a child means its parent has one
    // set too, so forgetting can stop at an object that knows none.
    // kCounted: placeChanges() was read since the last change; kChild: only a child's
    // bit keeps this object's set, so forgetting goes on down to it.
    enum WorldBit : uint8_t {
        kPosition = 1, kRotation = 2, kEuler = 4, kMatrix = 8, kInverse = 16, kChainIdentity = 32,
        kCounted = 64, kChild = 128
    };
    bool parentsIdentity() const;
    // It and all its parents are neither rotated nor scaled.
    bool chainIdentity() const;
    const glm::mat4& inverseWorldMatrix() const;
    void forgetWorld();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool live_ = false;
    bool pendingDestroy_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<LaterChildren> laterChildren_;
    Vec3 localPosition_{0};
    Vec3 localEuler_{0};
    Vec3 localScale_{1};

    static constexpr size_t kIndexFrom = 16;
    mutable std::unique_ptr<std::vector<std::pair<std::string_view, GameObject*>>> byName_;  // see childNamed()
    mutable uint8_t worldKnown_ = 0;
    mutable bool chainIdentity_ = true;
    mutable Vec3 worldPosition_{0};
    mutable Vec3 worldEuler_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable glm::mat4 worldMatrix_{1};
    mutable std::unique_ptr<glm::mat4> inverseWorld_;  // only the parents of objects placed in world space need it
    mutable std::uint64_t placeChanges_ = 1;
    mutable bool turnPending_ = false;
    std::unique_ptr<PendingTurn> pendingTurn_;  // kept once made: the same objects turn every frame
};

}  // namespace sl
