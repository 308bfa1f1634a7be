#include "LoadContext.h"

#include <algorithm>
#include <string_view>

#include "GameObject.h"
#include "LaterChildren.h"
#include "Scene.h"

namespace sl {

namespace {

FieldError dangling(const std::string& reference) {
    return FieldError("dangling reference \"" + reference + "\": no such object");
}

// Walks `path` down from `at` as far as it goes; `path` is left with what is not there.
GameObject* walk(GameObject* at, std::string_view& path) {
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        GameObject* next = part.empty() || part == "." ? at : part == ".." ? at->parent() : at->childNamed(part);
        if (!next) return at;
        at = next;
        path = rest;
    }
    return at;
}

// The object waiting to build its children that `path` leads into from `from`, and the
// rest of the path below it; null when it leads nowhere.
GameObject* waitingAlong(GameObject* from, std::string_view& path) {
    GameObject* at = walk(from, path);
    return at && !path.empty() && at->laterChildren() ? at : nullptr;
}

}  // namespace

GameObject& LoadContext::resolve(const std::string& reference) const {
    GameObject* found = nullptr;
    if (!reference.empty() && reference[0] == '/')
        found = scene_.find(reference);
    else
        found = holder_.findRelative(reference);
    if (!found) throw dangling(reference);
    return *found;
}

Handle<GameObject> LoadContext::resolveHandle(const std::string& reference) const {
    if (!reference.empty() && reference[0] == '/') {
        if (GameObject* found = scene_.find(reference)) return found;
        const std::string_view inside = std::string_view(reference).substr(1);
        const std::string_view rootName = inside.substr(0, inside.find('/'));
        for (auto& root : scene_.roots()) {
            if (root->name() != rootName) continue;
            std::string_view rest = inside.substr(std::min(inside.size(), rootName.size() + 1));
            if (GameObject* waiting = waitingAlong(root.get(), rest))
                return Handle<GameObject>(waiting->laterChildren()->promise(std::string(rest)));
        }
        throw dangling(reference);
    }
    if (GameObject* found = holder_.findRelative(reference)) return found;
    std::string_view rest = reference;
    if (GameObject* waiting = waitingAlong(&holder_, rest))
        return Handle<GameObject>(waiting->laterChildren()->promise(std::string(rest)));
    throw dangling(reference);
}

}  // namespace sl
