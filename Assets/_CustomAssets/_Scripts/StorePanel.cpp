/*
 * Runs the menu's store panel and its free-coins video on references into Main, so what it changes
 * here is Main's own state. Opening the store hides the back control of the screen beneath, and
 * closing brings it back. A video request disarms the button through `clickCoin`, which is armed
 * again by a delayed call or by the offline warning. Delayed calls go by name through `menu_`.
 */
#include "StorePanel.h"

#include <string>

#include "Main.h"
#include "MobileAds.h"
#include "PlayerProgress.h"
#include "SceneSteps.h"
#include "core/DebugLog.h"
#include "device/Network.h"
#include "ui/Text.h"

namespace {

constexpr float kStoreWarningTime = 1.2f;
constexpr float kVideoRearmDelay = 3;

}  // namespace

StorePanel::StorePanel(Main& menu)
    : menu_(menu),
      storePanel(menu.storePanel),
      storeImg(menu.storeImg),
      storeBack(menu.storeBack),
      storeBtn(menu.storeBtn),
      storeWarning(menu.storeWarning),
      coinsNeededTxt(menu.coinsNeededTxt),
      coinTxt(menu.coinTxt),
      clickCoin(menu.clickCoin),
      carPanel(menu.carPanel),
      carBack(menu.carBack),
      controlPanel(menu.controlPanel),
      settingBack(menu.settingBack),
      levelPanel(menu.levelPanel),
      LevelBack(menu.LevelBack),
      mainBack(menu.mainBack) {}

// The back control of the screen under the store panel.
sl::GameObject* StorePanel::backControlUnderStore() const {
    // The first panel found showing wins, and the main screen's control is the fallback when none
    // of the three shows.
    if (SceneSteps::showing(carPanel)) return carBack.get();
    if (SceneSteps::showing(controlPanel)) return settingBack.get();
    if (SceneSteps::showing(levelPanel)) return LevelBack.get();
    return mainBack.get();
}

void StorePanel::showStore() {
    SceneSteps::show(coinsNeededTxt ? coinsNeededTxt->gameObject() : nullptr, false);
    SceneSteps::show(storePanel, true);
    SceneSteps::restartTween(storeImg.get(), "Main");
    if (sl::GameObject* back = backControlUnderStore()) back->setActive(false);
    SceneSteps::show(storeBack, true);
    SceneSteps::show(storeBtn, false);
}

void StorePanel::closeStore() {
    SceneSteps::show(storePanel, false);
    // The control is worked out afresh, not remembered from `showStore`, so the same screen must
    // still lie beneath for the right one to return.
    if (sl::GameObject* back = backControlUnderStore()) back->setActive(true);
    SceneSteps::show(storeBack, false);
    SceneSteps::show(storeBtn, true);
}

void StorePanel::reward100Coins() {
    if (!clickCoin) return;
    // Disarmed before anything else, so a second press cannot ask for another video while the
    // first is being handled.
    clickCoin = false;
    if (!sl::Network::reachable()) {
        showStoreWarning();
        return;
    }
    // Scheduled before the ad service is looked for, so the button is armed again even when there
    // is none.
    menu_.invoke("enableVideoBtn", kVideoRearmDelay);
    if (MobileAds::Instance)
        MobileAds::Instance->Show_RewardVideo("100Coins_Menu");
    else
        sl::DebugLog::error("Main: no ad service for the free-coins video");
}

void StorePanel::showStoreWarning() {
    SceneSteps::show(storeWarning, true);
    menu_.invoke("closeStoreWarning", kStoreWarningTime);
    // No video was requested, so the button is armed at once and need not wait for the re-arm
    // delay.
    clickCoin = true;
}

void StorePanel::closeStoreWarning() { SceneSteps::show(storeWarning, false); }

void StorePanel::enableVideoBtn() { clickCoin = true; }

void StorePanel::rewardCoins(int reward) {
    SceneSteps::setText(coinTxt, std::to_string(PlayerProgress::current().creditReward(reward)));
}

void StorePanel::rewardCoinsStore() { rewardCoins(PlayerProgress::kVideoReward); }
