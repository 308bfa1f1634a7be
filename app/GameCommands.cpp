#include "GameCommands.h"

#include <climits>

#include "GamePlay.h"
#include "GhostCar.h"
#include "LevelTimer.h"
#include "MedalTargets.h"
#include "PlayerProgress.h"
#include "PlayerData.h"
#include "automation/ArgumentParser.h"
#include "automation/CommandCall.h"
#include "automation/CommandRegistry.h"
#include "core/Value.h"

namespace {

int levelNumber(sl::CommandCall& c) { return int(sl::ArgumentParser::wholeNumber(c.arg(0), "N", 1, INT_MAX)); }

}  // namespace

void GameCommands::install(sl::CommandRegistry& registry) {
    // A snapshot made as the game makes one (its argument is not used).
    registry.add("get player-data", {"get player-data", 0, 0, [](sl::CommandCall&) { return PlayerData(0).toJson().dump(); }});
    registry.add("get paused", {"get paused", 0, 0, [](sl::CommandCall&) -> std::string {
                                    const GamePlay* level = GamePlay::instance.get();
                                    return level && level->isPaused() ? "true" : "false";
                                }});
    registry.add("get level-timer", {"get level-timer", 0, 0, [](sl::CommandCall&) {
                                         const LevelTimer* timer = LevelTimer::instance.get();
                                         return sl::formatDouble(timer ? timer->seconds() : 0.0);
                                     }});
    registry.add("get best-time", {"get best-time N", 1, 1, [](sl::CommandCall& c) -> std::string {
                                       const auto best = PlayerProgress::current().bestTime(levelNumber(c));
                                       return best ? sl::formatDouble(*best / 1000.0) : "none";
                                   }});
    registry.add("get medal", {"get medal N", 1, 1, [](sl::CommandCall& c) {
                                   return MedalTargets::name(MedalTargets::earned(levelNumber(c)));
                               }});
    registry.add("get ghost", {"get ghost", 0, 0, [](sl::CommandCall&) { return GhostCar::state(); }});
}
