#include "Network.h"

namespace sl {
namespace {

Reachability& current() {
    static Reachability value = Reachability::ViaLocalArea;
    return value;
}

}  // namespace

Reachability Network::reachability() { return current(); }

bool Network::reachable() { return current() != Reachability::NotReachable; }

void Network::setReachable(bool reachable) {
    setReachability(reachable ? Reachability::ViaLocalArea : Reachability::NotReachable);
}

void Network::setReachability(Reachability reachability) {
    if (current() == reachability) return;
    current() = reachability;
    changed().emit(reachability);
}

Signal<Reachability>& Network::changed() {
    static Signal<Reachability> signal;
    return signal;
}

}  // namespace sl
