#include "GamePlay.h"

#include <string>

#include "Controls.h"
#include "Main.h"
#include "MobileAds.h"
#include "audio/AudioSource.h"
#include "core/DebugLog.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "device/LinkOpener.h"
#include "device/Network.h"
#include "store/Store.h"
#include "ui/Button.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(GamePlay)

sl::Handle<GamePlay> GamePlay::instance;
int GamePlay::collectableValue = 0;

void GamePlay::reflect(sl::ClassBuilder<GamePlay>& c) {
    c.field("guiSound", &GamePlay::guiSound)
        .field("winSound", &GamePlay::winSound)
        .field("dummyPanel", &GamePlay::dummyPanel)
        .field("loadingPanel", &GamePlay::loadingPanel)
        .field("winRatePanel", &GamePlay::winRatePanel)
        .field("coinTxtWin", &GamePlay::coinTxtWin)
        .field("coinsTxt", &GamePlay::coinsTxt)
        .field("coins2x", &GamePlay::coins2x)
        .state("doubleCoinBtn", &GamePlay::doubleCoinBtn)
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
        .op("showWinRatePanel", &GamePlay::showWinRatePanel)
        .op("doubleReward", &GamePlay::doubleReward)
        .op("enableCoinsBtn", &GamePlay::enableCoinsBtn)
        .op("rewardCoins", &GamePlay::rewardCoins)
        .op("InHouseAd", &GamePlay::InHouseAd);
}

// The game's own stop value: scaled time still runs, a thousand times slower.
static constexpr float kStoppedTimeScale = 0.001f;
// The double-reward button stays locked this long after a press (real time).
static constexpr double kDoubleRewardLock = 1;

// Every coin picked up shows and pays as this many.
static constexpr int kCoinValue = 10;

static void askForUnnamedVideo() {
    if (MobileAds::Instance) MobileAds::Instance->Show_RewardVideo();
}

void GamePlay::awake() { sl::Store::setInt("MainSceneCarSelectionCheck", 2); }

void GamePlay::start() {
    if (MobileAds::Instance) MobileAds::Instance->CreateAndLoad_Banner();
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
    askForUnnamedVideo();
    playGuiSound();
    if (dummyPanel) dummyPanel->setActive(true);
    const std::string scene = sl::SceneManager::activeSceneName();
    sl::DebugLog::log(scene);
    sl::SceneManager::loadScene(scene);
}

void GamePlay::main() {
    silenceWinSound();
    askForUnnamedVideo();
    playGuiSound();
    sl::Time::setTimeScale(1);
    if (loadingPanel) loadingPanel->setActive(true);
    sync = sl::SceneManager::loadSceneAsync("Main");
}

void GamePlay::Levelsbtn() {
    askForUnnamedVideo();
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

void GamePlay::doubleReward(sl::Button* button) {
    if (!button) return;
    button->setInteractable(false);
    doubleCoinBtn = button->gameObject();
    startRoutine(enableCoinsBtn(button));
    if (MobileAds::Instance) MobileAds::Instance->Show_RewardVideo("x2Reward_Game");
}

sl::Routine GamePlay::enableCoinsBtn(sl::Button* button) {
    sl::Handle<sl::Button> kept(button);
    co_await sl::waitRealtime(kDoubleRewardLock);
    if (kept) kept->setInteractable(true);
}

void GamePlay::rewardCoins() {
    const int doubled = collectableValue * kCoinValue * 2;
    if (coinTxtWin) coinTxtWin->setText(std::to_string(doubled));
    const int balance = sl::Store::getInt("Coins") + doubled / 2;
    sl::Store::setInt("Coins", balance);
    if (coinsTxt) coinsTxt->setText(std::to_string(balance));
    // A reward with no double-reward press in this level finds no button to withdraw.
    if (doubleCoinBtn) doubleCoinBtn->setActive(false);
    if (coins2x) coins2x->setActive(true);
}

void GamePlay::InHouseAd(std::string Link) {
    if (sl::Network::reachable()) sl::LinkOpener::open(Link);
}
