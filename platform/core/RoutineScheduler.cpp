/*
 * Starts, resumes and ends coroutines on behalf of components. A co_await notes in the promise
 * what it waits for, and runDue later compares that with the clock and resumes what is due.
 * Entries are appended with rising ids, which keeps entries_ sorted for find. A finished entry
 * only loses its coroutine; compact removes it once no resume is in progress, so indexes hold
 * meanwhile.
 */
#include "RoutineScheduler.h"

#include <algorithm>

#include "ClassInfo.h"
#include "Component.h"
#include "DebugLog.h"
#include "Engine.h"
#include "FrameClock.h"

namespace sl {

// Small slack so that a wait of exactly n frames' worth ends on frame n despite
// floating-point sums.
static constexpr double kEpsilon = 1e-7;

// Only notes the wait. Begun at time 2.5 in frame 150, waitSeconds(1) sets until to 3.5 and
// waitFrame to 150.
void WaitAwaiter::await_suspend(Routine::Handle h) const {
    const FrameClock& clock = Engine::get().clock();
    auto& p = h.promise();
    p.wait = kind;
    p.waitFrame = clock.frame();
    if (kind == WaitKind::ScaledSeconds) p.until = clock.time() + seconds;
    if (kind == WaitKind::RealSeconds) p.until = clock.realtime() + seconds;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.coroutine) e.coroutine.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    entries_.push_back({nextId_++, &owner, h});
    // Copied before the resume, during which entries_ may grow and move. Ids start at 1, so 0 is
    // free to mean no routine.
    const RoutineHandle handle{entries_.back().id};
    resume(entries_.size() - 1);
    return handle;
}

bool RoutineScheduler::due(const Entry& e) const {
    if (!e.coroutine || e.running || e.stopped) return false;
    const auto& p = e.coroutine.promise();
    // Even a wait of 0 seconds therefore lasts until the next frame.
    if (p.waitFrame >= clock_.frame()) return false;
    switch (p.wait) {
        case WaitKind::ScaledSeconds: return clock_.time() + kEpsilon >= p.until;
        case WaitKind::RealSeconds: return clock_.realtime() + kEpsilon >= p.until;
        default: return true;
    }
}

void RoutineScheduler::resume(size_t index) {
    Routine::Handle h = entries_[index].coroutine;
    entries_[index].running = true;
    ++depth_;
    h.resume();  // may start, stop or append routines; entries_ may move
    --depth_;
    Entry& e = entries_[index];
    e.running = false;
    // An escaped exception was stored in the promise, so it must be reported before finish
    // destroys the coroutine and the promise with it.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            DebugLog::error("a routine of " + e.owner->classInfo().name() + " failed: " + ex.what());
        } catch (...) {
            DebugLog::error("a routine of " + e.owner->classInfo().name() + " failed");
        }
    }
    if (e.stopped || h.done()) finish(e);
}

void RoutineScheduler::finish(Entry& e) {
    if (e.coroutine) e.coroutine.destroy();
    e.coroutine = nullptr;
    e.stopped = true;
}

void RoutineScheduler::runDue() {
    const size_t n = entries_.size();  // routines started now wait for the next frame anyway
    for (size_t i = 0; i < n; ++i)
        if (due(entries_[i])) resume(i);
    compact();
}

void RoutineScheduler::compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.coroutine; });
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle handle) {
    // With ids 3, 5 and 8, asking for 6 lands on 8; the id comparison below turns that into null.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), handle.id,
                               [](const Entry& e, std::uint64_t id) { return e.id < id; });
    return it != entries_.end() && it->id == handle.id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->find(handle);
}

void RoutineScheduler::stop(RoutineHandle handle) {
    Entry* e = find(handle);
    if (!e || !e->coroutine) return;
    e->stopped = true;
    // Destroying a coroutine that is not suspended is undefined behaviour, so resume finishes a
    // running one afterwards.
    if (!e->running) finish(*e);  // a running one ends when it next suspends
}

// Entries hold a plain pointer to their owner, so a component must have its routines stopped
// before it is destroyed.
void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& e : entries_) {
        if (e.owner != owner || !e.coroutine) continue;
        e.stopped = true;
        if (!e.running) finish(e);
    }
}

// True for a routine that is merely waiting, false as soon as a stop is asked for, even while its
// code still runs.
bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    const Entry* e = find(handle);
    return e && e->coroutine && !e->stopped;
}

size_t RoutineScheduler::count() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.coroutine && !e.stopped; }));
}

}  // namespace sl
