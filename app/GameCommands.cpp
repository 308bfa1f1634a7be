#include "GameCommands.h"

#include "GamePlay.h"
#include "PlayerData.h"
#include "automation/CommandCall.h"
#include "automation/CommandRegistry.h"

void GameCommands::install(sl::CommandRegistry& registry) {
    // A snapshot made as the game makes one (its argument is not used).
    registry.add("get player-data", {"get player-data", 0, 0, [](sl::CommandCall&) { return PlayerData(0).toJson().dump(); }});
    registry.add("get paused", {"get paused", 0, 0, [](sl::CommandCall&) -> std::string {
                                    const GamePlay* level = GamePlay::instance.get();
                                    return level && level->isPaused() ? "true" : "false";
                                }});
}
