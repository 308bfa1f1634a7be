#pragma once
// Delayed and repeating calls of component operations by name, on scaled time.
#include <cstdint>
#include <string>
#include <vector>

#include "Handle.h"

namespace sl {

class Component;
class FrameClock;
struct OperationInfo;

class DelayedCalls {
public:
    explicit DelayedCalls(const FrameClock& clock) : clock_(clock) {}

    // interval < 0: once. Returns false (and logs) when there is no such operation.
    bool schedule(Component& owner, const std::string& operation, double delay, double interval);
    void cancel(const Component* owner, const std::string& operation);
    void cancelAll(const Component* owner);
    bool pending(const Component* owner, const std::string& operation) const;
    size_t count() const { return calls_.size(); }

    // Runs every call that is due, in the order due, then scheduled.
    void runDue();

private:
    struct Call {
        std::uint64_t order;
        Handle<Component> owner;
        const OperationInfo* operation;
        double due;
        double interval;
        std::uint64_t frame;  // scheduled in this frame: runs on a later one
        bool cancelled = false;
    };
    bool isDue(const Call& c) const;

    const FrameClock& clock_;
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace sl
