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
        .field("startCubes", &LevelLoading::startCubes)
        .field("playerCars", &LevelLoading::playerCars)
        .state("player", &LevelLoading::player)
        .state("openedLevel", &LevelLoading::openedLevel)
        .state("playerCar", &LevelLoading::playerCar)
        .staticField("instance", &LevelLoading::instance)
        .staticField("checkPoint", &LevelLoading::checkPoint)
        .op("loadPlayer", &LevelLoading::loadPlayer)
        .op("levelProgressionAnalytics", &LevelLoading::levelProgressionAnalytics)
        .op("player2Analytics", &LevelLoading::player2Analytics)
        .op("player3Analytics", &LevelLoading::player3Analytics)
        .op("player4Analytics", &LevelLoading::player4Analytics);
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
    loadPlayer();
    levelProgressionAnalytics(1);
}

void LevelLoading::loadPlayer() {
    if (playerCar < 0 || playerCar >= int(playerCars.size()) || !playerCars[playerCar]) {
        sl::DebugLog::error("no vehicle " + std::to_string(playerCar) + " in this scene");
        return;
    }
    player = playerCars[playerCar];
    if (openedLevel >= 0 && openedLevel < int(startCubes.size()) && startCubes[openedLevel]) {
        player->setPosition(startCubes[openedLevel]->position());
        player->setEulerAngles(startCubes[openedLevel]->eulerAngles());
    }
    player->setActive(true);
    switch (playerCar) {
        case 1: player2Analytics(); break;
        case 2: player3Analytics(); break;
        case 3: player4Analytics(); break;
        default: break;
    }
}

void LevelLoading::levelProgressionAnalytics(int index) {
    const int level = openedLevel + 1;
    switch (index) {
        case 1: sl::Analytics::levelStart(level); break;
        case 2: sl::Analytics::levelComplete(level); break;
        case 3: sl::Analytics::levelFail(level); break;
        case 4: sl::Analytics::customEvent("LevelRespawn", {{"Level", level}}); break;
        default: break;
    }
}

void LevelLoading::player2Analytics() { sl::Analytics::customEvent("Player2"); }
void LevelLoading::player3Analytics() { sl::Analytics::customEvent("Player3"); }
void LevelLoading::player4Analytics() { sl::Analytics::customEvent("Player4"); }
