#include "Main.h"

#include <string>

#include "Controls.h"
#include "MobileAds.h"
#include "analytics/Analytics.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "store/Store.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(Main)

bool Main::isMainOnce = false;
int Main::totalLevels = 0;
sl::Handle<Main> Main::instance;

void Main::reflect(sl::ClassBuilder<Main>& c) {
    c.field("mainPanel", &Main::mainPanel)
        .field("loadingPanel", &Main::loadingPanel)
        .field("topbar", &Main::topbar)
        .field("guiSound", &Main::guiSound)
        .field("levels", &Main::levels)
        .field("coinTxt", &Main::coinTxt)
        .state("loadingTime", &Main::loadingTime)
        .state("async", &Main::async)
        .staticField("isMainOnce", &Main::isMainOnce)
        .staticField("totalLevels", &Main::totalLevels)
        .staticField("instance", &Main::instance)
        .op("playGuiSound", &Main::playGuiSound)
        .op("selectLevel", &Main::selectLevel)
        .op("loading", &Main::loading)
        .op("callLoading", &Main::callLoading)
        .op("rewardCoins", &Main::rewardCoins)
        .op("rewardCoinsStore", &Main::rewardCoinsStore);
}

static constexpr int kMenuFrameRate = 30;
// The loading wait runs this many one-second rounds after the first.
static constexpr int kLoadingRounds = 4;

void Main::awake() {
    sl::Store::setInt("MainSceneCarSelectionCheck", 1);
    instance = this;
    sl::Application::setTargetFrameRate(kMenuFrameRate);
}

void Main::start() {
    if (MobileAds::Instance) MobileAds::Instance->CreateAndLoad_Banner();
    sl::Time::setTimeScale(1);
    totalLevels = int(levels.size());
    if (mainPanel) mainPanel->setActive(true);
    if (coinTxt) coinTxt->setText(std::to_string(sl::Store::getInt("Coins")));
    if (!isMainOnce) {
        isMainOnce = true;
        Controls::isFX = true;
        Controls::isSound = true;
        for (int owned : {0, 7, 8, 9}) sl::Store::setInt("Player" + std::to_string(owned), 1);
        sl::Analytics::customEvent("Version_11");
    }
    sl::Store::setInt("Player", 0);
    if (sl::Store::getInt("Levelbtn") == 1) sl::Store::setInt("Levelbtn", 0);
}

void Main::playGuiSound() {
    if (!Controls::isFX || !guiSound) return;
    if (auto* source = guiSound->getComponent<sl::AudioSource>()) source->play();
}

void Main::selectLevel(int _level) {
    playGuiSound();
    if (MobileAds::Instance) MobileAds::Instance->Show_InterstitialAd();
    const std::string counter = "LevelsPlayed" + std::to_string(_level);
    sl::Store::setInt(counter, sl::Store::getInt(counter) + 1);
    sl::Store::setInt("OpenedLevel", _level);
    if (loadingPanel) loadingPanel->setActive(true);
    if (topbar) topbar->setActive(false);
    startRoutine(loading());
    async = sl::SceneManager::loadSceneAsync("GamePlay");
    async.setAllowSceneActivation(false);
    sl::Store::setInt("LevelAnalytics", 0);
}

sl::Routine Main::loading() {
    co_await sl::waitSeconds(1);
    if (loadingTime < kLoadingRounds) {
        ++loadingTime;
        startRoutine(loading());
    } else {
        async.setAllowSceneActivation(true);
    }
}

void Main::callLoading() {
    loadingTime = 0;
    startRoutine(loading());
}

void Main::rewardCoins(int reward) {
    const int balance = sl::Store::getInt("Coins") + reward;
    sl::Store::setInt("Coins", balance);
    if (coinTxt) coinTxt->setText(std::to_string(balance));
}

void Main::rewardCoinsStore() { rewardCoins(100); }
