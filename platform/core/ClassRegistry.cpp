/*
 * Owns the ClassInfo of each registered class in a map, so all() lists them in name order.
 */
#include "ClassRegistry.h"

#include "DebugLog.h"

namespace sl {

ClassRegistry& ClassRegistry::instance() {
    // Created on first use, so classes registering during static initialisation find it ready
    // whatever order their files run in.
    static ClassRegistry registry;
    return registry;
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& [name, info] : classes_) out.push_back(info.get());
    return out;
}

const ClassInfo& ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
    // Indexing creates an empty slot for a new name, so a filled slot means a duplicate; the first
    // registration stays and is returned.
    auto& slot = classes_[info->name()];
    if (slot) {
        DebugLog::error("component class " + info->name() + " is registered twice");
        return *slot;
    }
    slot = std::move(info);
    return *slot;
}

}  // namespace sl
