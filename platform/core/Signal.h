#pragma once
// A list of observers that a subsystem tells about what happened; the console and
// the desktop shell listen to the engine through these.
#include <functional>
#include <vector>

namespace sl {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    // Returns an id for disconnect().
    int connect(Slot slot) {
        slots_.push_back({nextId_, std::move(slot)});
        return nextId_++;
    }
    void disconnect(int id) {
        std::erase_if(slots_, [id](const Entry& e) { return e.id == id; });
    }
    void emit(Args... args) const {
        // Copy so that a slot may connect or disconnect while we deliver.
        auto copy = slots_;
        for (auto& e : copy) e.slot(args...);
    }
    bool empty() const { return slots_.empty(); }

private:
    struct Entry {
        int id;
        Slot slot;
    };
    std::vector<Entry> slots_;
    int nextId_ = 1;
};

}  // namespace sl
