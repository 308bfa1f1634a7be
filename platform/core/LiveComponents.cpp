#include "LiveComponents.h"

#include "ClassInfo.h"
#include "Component.h"
#include "GameObject.h"
#include "Scene.h"

namespace sl {

const std::vector<Component*>& LiveComponents::updating() {
    refresh();
    return updating_;
}

const std::vector<Component*>& LiveComponents::lateUpdating() {
    refresh();
    return lateUpdating_;
}

const std::vector<Component*>& LiveComponents::ofClass(const ClassInfo& cls) {
    refresh();
    auto it = byClass_.find(&cls);
    return it == byClass_.end() ? none_ : it->second;
}

void LiveComponents::refresh() {
    const Scene& active = *active_;
    const Scene& persistent = *persistent_;
    if (known_ && knownActive_ == &active && activeVersion_ == active.version() &&
        persistentVersion_ == persistent.version())
        return;
    // Emptied, not dropped: the same classes come back, and their storage with them.
    for (auto& [cls, list] : byClass_) list.clear();
    updating_.clear();
    lateUpdating_.clear();
    for (const Scene* s : {&active, &persistent})
        for (size_t i = 0; i < s->roots().size(); ++i) collect(*s->roots()[i], s->isLive(), true);
    known_ = true;
    knownActive_ = &active;
    activeVersion_ = active.version();
    persistentVersion_ = persistent.version();
}

// Look-ups follow the objects' own active flags; the frame follows the live flags,
// which differ from them only while objects are being switched on or off.
void LiveComponents::collect(GameObject& object, bool lookedUp, bool updating) {
    if (object.isPendingDestroy()) return;
    lookedUp = lookedUp && object.activeSelf();
    updating = updating && object.isLive();
    if (!lookedUp && !updating) return;
    for (const auto& c : object.components()) {
        if (lookedUp) byClass_[&c->classInfo()].push_back(c.get());
        if (!updating) continue;
        // A component that left the base update once never takes one again.
        if (c->updates_) updating_.push_back(c.get());
        if (c->lateUpdates_) lateUpdating_.push_back(c.get());
    }
    for (size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), lookedUp, updating);
}

}  // namespace sl
