#include "LevelLoading.h"

#include <string>

#include "analytics/Analytics.h"
#include "core/Application.h"
#include "core/DebugLog.h"
#include "core/Time.h"
#include "store/Store.h"

SL_REGISTER_COMPONENT(LevelLoading)

sl::Handle<LevelLoading> LevelLoading::instance;
sl::Handle<sl::GameObject> LevelLoading::checkPoint;

void LevelLoading::reflect(sl::ClassBuilder<LevelLoading>& c) {
    c.field("levels", &LevelLoading::levels)
        .state("openedLevel", &LevelLoading::openedLevel)
        .state("playerCar", &LevelLoading::playerCar)
        .staticField("instance", &LevelLoading::instance)
        .staticField("checkPoint", &LevelLoading::checkPoint);
}

static constexpr int kLevelFrameRate = 60;

void LevelLoading::awake() {
    sl::Application::setTargetFrameRate(kLevelFrameRate);
    openedLevel = sl::Store::getInt("OpenedLevel") - 1;
}

void LevelLoading::start() {
    instance = this;
    sl::Time::setTimeScale(1);
    playerCar = sl::Store::getInt("Player");
    sl::DebugLog::log("Level - " + std::to_string(openedLevel));
    if (openedLevel >= 0 && openedLevel < int(levels.size()) && levels[openedLevel])
        levels[openedLevel]->setActive(true);
    else
        sl::DebugLog::error("no level " + std::to_string(openedLevel + 1) + " in this scene");
    sl::Analytics::levelStart(openedLevel + 1);
}
