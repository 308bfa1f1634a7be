#pragma once
// One slot's place on a Signal, owned by whoever the slot calls into: when the owner
// is destroyed, so is its connection, and the slot is not called again, not even by
// an emit already under way. Moves, never copies; ending it twice is harmless, and so
// is ending it after its signal is gone.
#include <functional>
#include <memory>

namespace sl {

class Connection {
public:
    // Shared by the connection and the signal's entry for it.
    struct Link {
        bool connected = true;
        std::function<void()> remove;  // takes the entry off its signal, if that lives
    };

    Connection() = default;
    explicit Connection(std::shared_ptr<Link> link) : link_(std::move(link)) {}
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect();
    bool connected() const { return link_ && link_->connected; }

private:
    std::shared_ptr<Link> link_;
};

}  // namespace sl
