#include "automation/PendingCommands.h"

#include <initializer_list>
#include <string>

#include "automation/CommandRegistry.h"

namespace sl {

namespace {

void reserve(CommandRegistry& registry, const char* layer, std::initializer_list<const char*> names) {
    for (const char* name : names) registry.reserve(name, std::string("the ") + layer + " is not built yet");
}

}  // namespace

void PendingCommands::install(CommandRegistry& registry) {
    reserve(registry, "UI layer", {"press", "tap", "get text", "get color", "get fill"});
    reserve(registry, "physics layer", {"enter", "exit", "get kinematic", "get drag", "get locks", "get velocity"});
    reserve(registry, "render layer", {"get texture", "get camera", "get renderer", "screenshot"});
    reserve(registry, "vehicle package", {"get chase", "get engine", "get steering", "set steering", "drive"});
    reserve(registry, "tween layer", {"get tween"});
    reserve(registry, "ad SDK layer", {"ad"});
    reserve(registry, "store-review SDK layer", {"review"});
    reserve(registry, "game layer", {"get player-data"});
}

}  // namespace sl
