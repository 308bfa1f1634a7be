#pragma once
// A list of observers that a subsystem tells about what happened; the console and
// the desktop shell listen to the engine through these.
#include <functional>
#include <memory>
#include <vector>

#include "core/Connection.h"

namespace sl {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // The slot is called until the returned connection ends (it is destroyed or
    // disconnected) or this signal does, whichever comes first. Keep it in the
    // object the slot calls into, so that it ends with its owner.
    [[nodiscard]] Connection connect(Slot slot) { return Connection(add(std::move(slot))); }
    // For a slot that needs nobody's lifetime: called as long as this signal lives.
    void connectForever(Slot slot) { add(std::move(slot)); }

    void emit(Args... args) const {
        // The list as it was when the emit began: a slot may connect or disconnect
        // while we deliver, and every slot stays alive until its call returns.
        // Changes make a new list, so a frame's emits copy nothing. A connection that
        // ended during this emit is skipped: its owner may be gone.
        const std::shared_ptr<const List> held = slots_->list;
        if (!held) return;
        for (const auto& e : *held)
            if (e.link->connected) e.slot(args...);
    }
    bool empty() const { return !slots_->list; }

private:
    struct Entry {
        std::shared_ptr<Connection::Link> link;
        Slot slot;
    };
    using List = std::vector<Entry>;
    struct Slots {
        std::shared_ptr<const List> list;
    };

    std::shared_ptr<Connection::Link> add(Slot slot) {
        auto link = std::make_shared<Connection::Link>();
        const std::weak_ptr<Slots> slots = slots_;
        const Connection::Link* key = link.get();
        link->remove = [slots, key] {
            if (const auto alive = slots.lock()) remove(*alive, key);
        };
        auto next = slots_->list ? std::make_shared<List>(*slots_->list) : std::make_shared<List>();
        next->push_back({link, std::move(slot)});
        slots_->list = std::move(next);
        return link;
    }
    static void remove(Slots& slots, const Connection::Link* key) {
        if (!slots.list) return;
        auto next = std::make_shared<List>(*slots.list);
        std::erase_if(*next, [key](const Entry& e) { return e.link.get() == key; });
        slots.list = next->empty() ? nullptr : std::move(next);
    }

    // Shared with the connections' links only weakly: a connection that outlives its
    // signal ends without touching it.
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace sl
