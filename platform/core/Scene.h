#pragma once
// A loaded scene: an ordered list of root objects. Only a live scene's objects get
// lifecycle calls; a scene being loaded in the background is not live yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& name() const { return name_; }
    bool isLive() const { return live_; }

    GameObject* addRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> takeRoot(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // An object by its path from the scene root ("/Canvas/Panel").
    GameObject* find(std::string_view path) const;
    // Depth-first, parents before children, in scene order.
    void forEachObject(const std::function<void(GameObject&)>& visit) const;

    // Classes whose scene-start steps run first, in this order; the rest follow in
    // scene order.
    void setStartOrder(std::vector<std::string> classes) { startOrder_ = std::move(classes); }
    int startRank(const std::string& className) const;

    // Counts every change to which objects and components are in it and which are
    // active, so that look-ups kept from an earlier count are known to be stale.
    void structureChanged() { ++version_; }
    uint64_t version() const { return version_; }

private:
    friend class Engine;
    void setLive(bool live) { live_ = live; }

    std::string name_;
    bool live_ = false;
    uint64_t version_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::string> startOrder_;
};

}  // namespace sl
