#pragma once
// Network reachability as the game sees it. Nothing here probes the network: the
// desktop is taken as reachable over the local area; the --network flag and the
// console's `set network on|off` (and, on a phone, the platform's own monitor) set it.
#include "core/Signal.h"

namespace sl {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

class Network {
public:
    static Reachability reachability();
    static bool reachable();

    // true → ViaLocalArea, false → NotReachable.
    static void setReachable(bool reachable);
    static void setReachability(Reachability reachability);

    // Emitted with the new value whenever it changes (not on a set to the same value).
    // The current engine's (only while there is one).
    static Signal<Reachability>& changed();
};

}  // namespace sl
