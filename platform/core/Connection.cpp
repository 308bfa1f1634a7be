/*
 * Ending a connection empties its link pointer before calling remove, so a second or nested
 * disconnect() finds nothing left to do.
 */
#include "Connection.h"

namespace sl {

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        disconnect();
        link_ = std::move(other.link_);
    }
    return *this;
}

void Connection::disconnect() {
    const std::shared_ptr<Link> link = std::move(link_);
    if (!link || !link->connected) return;
    link->connected = false;
    if (link->remove) link->remove();
}

}  // namespace sl
