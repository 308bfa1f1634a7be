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
    // One walk down each start: it ends on the object, or on one still waiting to build
    // the children the rest of the path leads into (a promise), or nowhere.
    GameObject* waiting = nullptr;
    std::string_view waitingRest;
    auto tryFrom = [&](GameObject* from, std::string_view path) -> GameObject* {
        GameObject* at = walk(from, path);
        if (at && path.empty()) return at;
        if (at && !waiting && at->laterChildren()) {
            waiting = at;
            waitingRest = path;
        }
        return nullptr;
    };
    if (!reference.empty() && reference[0] == '/') {
        const std::string_view inside = std::string_view(reference).substr(1);
        const std::string_view rootName = inside.substr(0, inside.find('/'));
        const std::string_view rest = inside.substr(std::min(inside.size(), rootName.size() + 1));
        for (auto& root : scene_.roots())
            if (root->name() == rootName)
                if (GameObject* found = tryFrom(root.get(), rest)) return found;
    } else if (GameObject* found = tryFrom(&holder_, reference)) {
        return found;
    }
    if (waiting) return Handle<GameObject>(waiting->laterChildren()->promise(std::string(waitingRest)));
    throw dangling(reference);
}

}  // namespace sl
