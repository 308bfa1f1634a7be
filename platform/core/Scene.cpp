/*
 * Owns the root objects of a scene, looks objects up by absolute path and walks the whole tree.
 * Adding or taking a root also calls structureChanged.
 */
#include "Scene.h"

#include <algorithm>

#include "GameObject.h"

namespace sl {

Scene::Scene(std::string name) : name_(std::move(name)) {}
// Defined here, where GameObject is complete, as deleting the roots requires.
Scene::~Scene() = default;

GameObject* Scene::addRoot(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    roots_.push_back(std::move(object));
    structureChanged();
    raw->setScene(this);
    raw->refreshLive();
    return raw;
}

// Ownership passes to the caller; null means the object is no root of this scene.
std::unique_ptr<GameObject> Scene::takeRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    structureChanged();
    return out;
}

GameObject* Scene::find(std::string_view path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name: when "B/C" is not under the first "A", the next "A" is tried.
        if (auto found = r->findRelative(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Parents come before their children. Counts are read afresh, so children appended during a visit
// are visited too.
static void visitTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (size_t i = 0; i < o.childCount(); ++i) visitTree(*o.child(i), visit);
}

void Scene::forEachObject(const std::function<void(GameObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i) visitTree(*roots_[i], visit);
}

int Scene::startRank(const std::string& className) const {
    auto it = std::find(startOrder_.begin(), startOrder_.end(), className);
    // Unlisted classes share the rank after the last: with two listed, they get 2.
    return it == startOrder_.end() ? int(startOrder_.size()) : int(it - startOrder_.begin());
}

}  // namespace sl
