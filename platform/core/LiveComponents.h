#pragma once
// The components the frame calls and the look-ups find, kept from one walk over the
// scenes until something in them changes (an object switched on or off, added,
// moved, destroyed; a component added), so a frame in which nothing changes walks
// no tree. Scene order as the walk finds it: the active scene, then the persistent
// objects; each object's components, then its children.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sl {

class ClassInfo;
class Component;
class GameObject;
class Scene;

class LiveComponents {
public:
    // The engine's scenes, read at every ask (the active one is replaced at a load).
    LiveComponents(const std::unique_ptr<Scene>& active, const std::unique_ptr<Scene>& persistent)
        : active_(active), persistent_(persistent) {}

    // The components of live objects that may still take an update / a late update.
    const std::vector<Component*>& updating();
    const std::vector<Component*>& lateUpdating();
    // The components of that class whose object is active in the hierarchy of a live
    // scene and not being destroyed, also before their creation step has run.
    const std::vector<Component*>& ofClass(const ClassInfo& cls);

    // The active scene was replaced.
    void forget() { known_ = false; }

private:
    void refresh();
    void collect(GameObject& object, bool lookedUp, bool updating);

    const std::unique_ptr<Scene>& active_;
    const std::unique_ptr<Scene>& persistent_;
    bool known_ = false;
    const Scene* knownActive_ = nullptr;
    uint64_t activeVersion_ = 0;
    uint64_t persistentVersion_ = 0;
    std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass_;
    std::vector<Component*> updating_;
    std::vector<Component*> lateUpdating_;
    const std::vector<Component*> none_;
};

}  // namespace sl
