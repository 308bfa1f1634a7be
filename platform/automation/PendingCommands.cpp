/*
 * Has each layer reserve its own command names in the registry, so the lists stay with the layers.
 */
#include "automation/PendingCommands.h"

#include "automation/AdCommands.h"
#include "automation/PhysicsCommands.h"
#include "automation/RenderCommands.h"
#include "automation/ReviewCommands.h"
#include "automation/TweenCommands.h"
#include "automation/UiCommands.h"
#include "automation/VehicleCommands.h"

namespace sl {

// Registers placeholders and no handlers; a new layer needs its reserve() call added here.
void PendingCommands::install(CommandRegistry& registry) {
    UiCommands::reserve(registry);
    PhysicsCommands::reserve(registry);
    RenderCommands::reserve(registry);
    VehicleCommands::reserve(registry);
    TweenCommands::reserve(registry);
    AdCommands::reserve(registry);
    ReviewCommands::reserve(registry);
}

}  // namespace sl
