#pragma once
// Runs the routines of every component: resumes each one whose wait has ended, in
// the order they were started.
#include <cstdint>
#include <vector>

#include "Routine.h"
#include "RoutineHandle.h"

namespace sl {

class Component;
class FrameClock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool isRunning(RoutineHandle handle) const;
    size_t count() const;

    // Resumes every routine whose wait ended (never one that began waiting this frame).
    void runDue();

    const FrameClock& clock() const { return clock_; }

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle coroutine;  // null once finished or stopped
        bool running = false;
        bool stopped = false;
    };

    bool due(const Entry& e) const;
    void resume(size_t index);
    void finish(Entry& e);
    void compact();
    Entry* find(RoutineHandle handle);
    const Entry* find(RoutineHandle handle) const;

    const FrameClock& clock_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // resumes in progress; compaction waits for 0
};

}  // namespace sl
