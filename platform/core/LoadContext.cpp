/*
 * Turns a reference into an object, from the scene after a leading slash, otherwise from the
 * holder; an empty reference gives the holder itself.
 */
#include "LoadContext.h"

#include "GameObject.h"
#include "Scene.h"

namespace sl {

GameObject& LoadContext::resolve(const std::string& reference) const {
    GameObject* found = nullptr;
    if (!reference.empty() && reference[0] == '/')
        found = scene_.find(reference);
    else
        found = holder_.findRelative(reference);
    if (!found) throw FieldError("dangling reference \"" + reference + "\": no such object");
    return *found;
}

}  // namespace sl
