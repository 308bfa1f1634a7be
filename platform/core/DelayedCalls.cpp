/*
 * Keeps a list of calls to make on components once the clock reaches their due time. Scheduling
 * looks the operation up and appends an entry, cancelling only flags entries, and runDue, which
 * the engine runs once per frame, makes the due calls and drops flagged entries and those whose
 * owner is gone.
 */
#include "DelayedCalls.h"

#include <algorithm>

#include "ClassInfo.h"
#include "Component.h"
#include "DebugLog.h"
#include "FrameClock.h"
#include "GameObject.h"

namespace sl {

// Summed frame times can fall just short: ten steps of 0.1 add up to slightly less than 1.0, and a
// call due at 1.0 still has to run then.
static constexpr double kEpsilon = 1e-7;

bool DelayedCalls::schedule(Component& owner, const std::string& operation, double delay, double interval) {
    const OperationInfo* op = owner.classInfo().operationFor(operation, nullptr);
    if (!op) {
        DebugLog::error("cannot call " + owner.classInfo().name() + "." + operation +
                        " later: it has no operation of that name without an argument");
        return false;
    }
    calls_.push_back({nextOrder_++, Handle<Component>(&owner), op, clock_.time() + std::max(0.0, delay), interval,
                      clock_.frame()});
    return true;
}

void DelayedCalls::cancel(const Component* owner, const std::string& operation) {
    // Entries are only flagged, so a call that runDue has already picked for this frame is skipped
    // too.
    for (auto& c : calls_)
        if (c.owner.get() == owner && c.operation->name == operation) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner.get() == owner) c.cancelled = true;
}

bool DelayedCalls::pending(const Component* owner, const std::string& operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner.get() == owner && c.operation->name == operation;
    });
}

bool DelayedCalls::isDue(const Call& c) const {
    return !c.cancelled && c.frame < clock_.frame() && clock_.time() + kEpsilon >= c.due;
}

void DelayedCalls::runDue() {
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
    // Each call runs at most once per frame; a repeating call that fell behind
    // catches up one interval per frame.
    std::vector<std::pair<double, std::uint64_t>> dueNow;  // (due, order)
    for (auto& c : calls_)
        if (isDue(c)) dueNow.emplace_back(c.due, c.order);
    std::sort(dueNow.begin(), dueNow.end());
    for (const auto& entry : dueNow) {
        const std::uint64_t order = entry.second;
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](auto& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled || !it->owner) continue;
        Component* owner = it->owner.get();
        const OperationInfo* op = it->operation;
        // Settled before the call, so a one-time entry no longer counts as pending while its
        // operation runs. A repeating call due at 1.0 with interval 0.5 that runs at 2.2 becomes
        // due at 1.5 and runs again next frame.
        if (it->interval < 0)
            it->cancelled = true;
        else
            it->due += std::max(it->interval, 0.0);
        if (owner->gameObject()->isPendingDestroy()) continue;
        op->invoke(*owner, Value());  // may schedule or cancel calls: look the entry up again
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace sl
