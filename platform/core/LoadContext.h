#pragma once
// What a field reader needs while a scene file is being turned into objects:
// the object that holds the field (relative references start there) and a way to
// defer reference resolution until every object of the scene exists.
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Handle.h"

namespace sl {

class GameObject;
class Scene;

// A field's value is wrong; the loader adds the file, object path and field name.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    LoadContext(Scene& scene, GameObject& holder) : scene_(scene), holder_(holder) {}

    GameObject& holder() const { return holder_; }
    // Runs once the whole scene is built; a FieldError thrown there names this field.
    // The value being read stays alive until then (the loader keeps its files' trees).
    void defer(std::function<void()> fixup) { deferred_.push_back(std::move(fixup)); }
    // "/Abs/Path", or relative to the holder ("Child/Grandchild", "../Sibling", ".").
    // Throws FieldError when nothing is there.
    GameObject& resolve(const std::string& reference) const;
    // The same, but a reference into children not built yet (LaterChildren) gives a
    // handle that points to its object once they are.
    Handle<GameObject> resolveHandle(const std::string& reference) const;

    std::vector<std::function<void()>> takeDeferred() { return std::exchange(deferred_, {}); }

private:
    Scene& scene_;
    GameObject& holder_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace sl
