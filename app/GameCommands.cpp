/*
 * Answers console queries with text read from the running level, the saved progress or the ghost
 * car. layer() ties each command to the function that answers it, and the console calls that
 * function when the line is sent. The functions hold no state of their own, so each answer is
 * looked up afresh.
 */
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
#include "automation/CommandLayer.h"
#include "core/Value.h"

namespace {

// Levels count from 1, so 0 is out of range; the INT_MAX limit keeps the cast to int from losing
// digits.
int levelNumber(sl::CommandCall& c) { return int(sl::ArgumentParser::wholeNumber(c.arg(0), "N", 1, INT_MAX)); }

std::string playerData(sl::CommandCall&) { return PlayerData(0).toJson().dump(); }

std::string paused(sl::CommandCall&) {
    const GamePlay* level = GamePlay::instance.get();
    return level && level->isPaused() ? "true" : "false";
}

std::string levelTimer(sl::CommandCall&) {
    const LevelTimer* timer = LevelTimer::instance.get();
    return sl::formatDouble(timer ? timer->seconds() : 0.0);
}

std::string bestTime(sl::CommandCall& c) {
    const auto best = PlayerProgress::current().bestTime(levelNumber(c));
    // Best times are kept in milliseconds: 83456 is answered as 83.456 seconds.
    return best ? sl::formatDouble(*best / 1000.0) : "none";
}

std::string medal(sl::CommandCall& c) { return MedalTargets::name(MedalTargets::earned(levelNumber(c))); }

std::string ghost(sl::CommandCall&) { return GhostCar::state(); }

}  // namespace

sl::CommandLayer GameCommands::layer() {
    return {"game",
            {
                // A snapshot made as the game makes one (its argument is not used).
                {"get player-data", {"get player-data", 0, 0, playerData}},
                {"get paused", {"get paused", 0, 0, paused}},
                {"get level-timer", {"get level-timer", 0, 0, levelTimer}},
                {"get best-time", {"get best-time N", 1, 1, bestTime}},
                {"get medal", {"get medal N", 1, 1, medal}},
                {"get ghost", {"get ghost", 0, 0, ghost}},
            },
            {}};
}
