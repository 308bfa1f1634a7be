#pragma once
// A list of observers that a subsystem tells about what happened; the console and
// the desktop shell listen to the engine through these.
#include <functional>
#include <memory>
#include <vector>

namespace sl {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    // Returns an id for disconnect().
    int connect(Slot slot) {
        auto next = slots_ ? std::make_shared<List>(*slots_) : std::make_shared<List>();
        next->push_back({nextId_, std::move(slot)});
        slots_ = std::move(next);
        return nextId_++;
    }
    void disconnect(int id) {
        if (!slots_) return;
        auto next = std::make_shared<List>(*slots_);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        slots_ = next->empty() ? nullptr : std::move(next);
    }
    void emit(Args... args) const {
        // The list as it was when the emit began: a slot may connect or disconnect
        // while we deliver, and every slot stays alive until its call returns.
        // Changes make a new list, so a frame's emits copy nothing.
        const std::shared_ptr<const List> held = slots_;
        if (!held) return;
        for (const auto& e : *held) e.slot(args...);
    }
    bool empty() const { return !slots_; }

private:
    struct Entry {
        int id;
        Slot slot;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> slots_;
    int nextId_ = 1;
};

}  // namespace sl
