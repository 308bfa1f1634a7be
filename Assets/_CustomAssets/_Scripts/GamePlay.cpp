#include "GamePlay.h"

#include <string>

#include "Controls.h"
#include "Main.h"
#include "audio/AudioSource.h"
#include "core/DebugLog.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "store/Store.h"

SL_REGISTER_COMPONENT(GamePlay)

sl::Handle<GamePlay> GamePlay::instance;
int GamePlay::collectableValue = 0;

void GamePlay::reflect(sl::ClassBuilder<GamePlay>& c) {
    c.field("guiSound", &GamePlay::guiSound)
        .field("winSound", &GamePlay::winSound)
        .field("dummyPanel", &GamePlay::dummyPanel)
        .field("loadingPanel", &GamePlay::loadingPanel)
        .field("winRatePanel", &GamePlay::winRatePanel)
        .state("OnceFail", &GamePlay::OnceFail)
        .state("sync", &GamePlay::sync)
        .staticField("instance", &GamePlay::instance)
        .staticField("collectableValue", &GamePlay::collectableValue)
        .op("playGuiSound", &GamePlay::playGuiSound)
        .op("restart", &GamePlay::restart)
        .op("main", &GamePlay::main)
        .op("Levelsbtn", &GamePlay::Levelsbtn)
        .op("nextLevel", &GamePlay::nextLevel)
        .op("stopTime", &GamePlay::stopTime)
        .op("showWinRatePanel", &GamePlay::showWinRatePanel);
}

// The game's own stop value: scaled time still runs, a thousand times slower.
static constexpr float kStoppedTimeScale = 0.001f;

void GamePlay::awake() { sl::Store::setInt("MainSceneCarSelectionCheck", 2); }

void GamePlay::start() {
    OnceFail = false;
    instance = this;
    collectableValue = 0;
}

void GamePlay::playGuiSound() {
    if (!Controls::isFX || !guiSound) return;
    if (auto* source = guiSound->getComponent<sl::AudioSource>()) source->play();
}

void GamePlay::silenceWinSound() {
    if (winSound && winSound->activeInHierarchy()) winSound->setActive(false);
}

void GamePlay::restart() {
    silenceWinSound();
    playGuiSound();
    if (dummyPanel) dummyPanel->setActive(true);
    const std::string scene = sl::SceneManager::activeSceneName();
    sl::DebugLog::log(scene);
    sl::SceneManager::loadScene(scene);
}

void GamePlay::main() {
    silenceWinSound();
    playGuiSound();
    sl::Time::setTimeScale(1);
    if (loadingPanel) loadingPanel->setActive(true);
    sync = sl::SceneManager::loadSceneAsync("Main");
}

void GamePlay::Levelsbtn() {
    silenceWinSound();
    playGuiSound();
    sl::Time::setTimeScale(1);
    if (loadingPanel) loadingPanel->setActive(true);
    sl::Store::setInt("Levelbtn", 1);
    sync = sl::SceneManager::loadSceneAsync("Main");
}

void GamePlay::nextLevel() {
    playGuiSound();
    silenceWinSound();
    const int level = sl::Store::getInt("OpenedLevel");
    if (level == Main::totalLevels) {
        showWinRatePanel();
        return;
    }
    const std::string counter = "LevelsPlayed" + std::to_string(level + 1);
    sl::Store::setInt(counter, sl::Store::getInt(counter) + 1);
    sl::Store::setInt("OpenedLevel", level + 1);
    if (dummyPanel) dummyPanel->setActive(true);
    restart();
}

void GamePlay::stopTime() { sl::Time::setTimeScale(kStoppedTimeScale); }

void GamePlay::showWinRatePanel() {
    if (winRatePanel) winRatePanel->setActive(true);
}
