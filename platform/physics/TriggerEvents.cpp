/*
 * Delivers trigger events to the components on both objects, the volume's side first. Handlers run
 * game code that may destroy anything involved, so handles are checked again before each further
 * call.
 */
#include "physics/TriggerEvents.h"

#include <vector>

#include "core/GameObject.h"
#include "core/Guard.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "physics/Collider.h"

namespace sl {

void TriggerEvents::enter(Collider& volume, Collider& shape) { dispatch(volume, shape, true); }
void TriggerEvents::exit(Collider& volume, Collider& shape) { dispatch(volume, shape, false); }

void TriggerEvents::dispatch(Collider& volume, Collider& shape, bool entering) {
    // A handler may switch either side off or destroy it: hold handles.
    Handle<Collider> v(&volume), s(&shape);
    tell(volume, shape, entering);
    if (v && s) tell(shape, volume, entering);
}

void TriggerEvents::tell(Collider& self, Collider& other, bool entering) {
    GameObject* object = self.gameObject();
    Handle<Collider> otherHandle(&other);
    // A copy of the list, since a handler may add or remove components while it is walked. Those
    // destroyed meanwhile come back null and are skipped; those added are not told of this event.
    std::vector<Handle<Component>> components;
    for (auto& c : object->components()) components.emplace_back(c.get());
    for (auto& h : components) {
        Component* c = h.get();
        if (!c) continue;
        if (!otherHandle || !object->isLive() || object->isPendingDestroy()) return;
        if (entering)
            guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
        else
            guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(other); });
    }
}

}  // namespace sl
