/*
 * Keeps one process-wide reachability value that the setters change; a real change is stored first
 * and then announced through the current engine's signal.
 */
#include "Network.h"

#include "core/Engine.h"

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
    // A repeated value stops here, so listeners hear changes only.
    if (current() == reachability) return;
    current() = reachability;
    // Without an engine the value is still kept; changed() needs Engine::get().
    if (Engine::exists()) changed().emit(reachability);
}

namespace {

struct NetworkSignals {
    Signal<Reachability> changed;
};

}  // namespace

Signal<Reachability>& Network::changed() { return Engine::get().service<NetworkSignals>().changed; }

}  // namespace sl
