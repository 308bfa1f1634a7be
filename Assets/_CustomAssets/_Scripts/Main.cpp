/*
 * Runs the menu scene as a single component that owns the scene references and the state, while
 * the behaviour sits in six helper classes, one per screen or group of panels. An operation builds
 * its helper over this Main, makes one call and drops it. Before that, awake publishes the
 * instance and reports empty references, and start counts the levels, restores the normal time
 * scale, shows the main panel and may go straight on through the showroom. The statics outlast the
 * component, which is how start tells the first menu of a run from a later one.
 */
#include "Main.h"

#include <string>

#include "Controls.h"
#include "LevelMap.h"
#include "LoadingScreen.h"
#include "MainScreen.h"
#include "MenuSteps.h"
#include "MobileAds.h"
#include "PlayerProgress.h"
#include "RatePanel.h"
#include "SceneSteps.h"
#include "Showroom.h"
#include "StorePanel.h"
#include "analytics/Analytics.h"
#include "core/Application.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Time.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(Main)

bool Main::isMainOnce = false;
// Stays 0 until start has counted the levels list. LevelMap passes it to PlayerProgress and uses
// it to recognise the last level, so it must be set before the map is used.
int Main::totalLevels = 0;
sl::Handle<Main> Main::instance;

// The strings are part of the contract, not just labels: delayed calls are matched by operation
// name, as LevelMap does when it cancels "deactiveCarPanel", so renaming a method means checking
// the places that spell its name. The scene fields listed here are also what
// reportMissingReferences goes through, so a reference left out of this list is not checked. Next
// has two overloads, and the casts select which one each entry takes.
void Main::reflect(sl::ClassBuilder<Main>& c) {
    c.field("mainPanel", &Main::mainPanel)
        .field("levelPanel", &Main::levelPanel)
        .field("carPanel", &Main::carPanel)
        .field("loadingPanel", &Main::loadingPanel)
        .field("levelImg", &Main::levelImg)
        .field("quitPanel", &Main::quitPanel)
        .field("quitImg", &Main::quitImg)
        .field("mainBack", &Main::mainBack)
        .field("carBack", &Main::carBack)
        .field("LevelBack", &Main::LevelBack)
        .field("settingBack", &Main::settingBack)
        .field("purchaseBtn", &Main::purchaseBtn)
        .field("selectBtn", &Main::selectBtn)
        .field("controlPanel", &Main::controlPanel)
        .field("controlImg", &Main::controlImg)
        .field("guiSound", &Main::guiSound)
        .field("internetWarning", &Main::internetWarning)
        .field("levelDummyPanel", &Main::levelDummyPanel)
        .field("rateMain", &Main::rateMain)
        .field("rateDummy", &Main::rateDummy)
        .field("carPriceBtn", &Main::carPriceBtn)
        .field("topbar", &Main::topbar)
        .field("locks", &Main::locks)
        .field("cars", &Main::cars)
        .field("levels", &Main::levels)
        .field("levelPanels", &Main::levelPanels)
        .field("coinTxt", &Main::coinTxt)
        .field("carPriceTxt", &Main::carPriceTxt)
        .field("carNameText", &Main::carNameText)
        .field("speedBar", &Main::speedBar)
        .field("accelerationBar", &Main::accelerationBar)
        .field("gripBar", &Main::gripBar)
        .state("carIndex", &Main::carIndex)
        .field("BackBtn", &Main::BackBtn)
        .field("nextBtn", &Main::nextBtn)
        .state("loadingTime", &Main::loadingTime)
        .state("async", &Main::async)
        .field("ratePanel", &Main::ratePanel)
        .field("rateImg", &Main::rateImg)
        .field("dummyColor", &Main::dummyColor)
        .field("rateBtn", &Main::rateBtn)
        .field("thankuBtn", &Main::thankuBtn)
        .field("warning", &Main::warning)
        .field("closeBtn", &Main::closeBtn)
        .field("stars", &Main::stars)
        .field("storePanel", &Main::storePanel)
        .field("storeBack", &Main::storeBack)
        .field("storeImg", &Main::storeImg)
        .field("storeBtn", &Main::storeBtn)
        .field("storeWarning", &Main::storeWarning)
        .field("coinsNeededTxt", &Main::coinsNeededTxt)
        .state("clickCoin", &Main::clickCoin)
        .staticField("isMainOnce", &Main::isMainOnce)
        .staticField("totalLevels", &Main::totalLevels)
        .staticField("instance", &Main::instance)
        .op("play", &Main::play)
        .op("backCarPanel", &Main::backCarPanel)
        .op("deactiveCarPanel", &Main::deactiveCarPanel)
        .op("closeLevelDummyPanel", &Main::closeLevelDummyPanel)
        .op("playGuiSound", &Main::playGuiSound)
        .op("quitGame", &Main::quitGame)
        .op("quit", &Main::quit)
        .op("quitNo", &Main::quitNo)
        .op("controls", &Main::controls)
        .op("closeControl", &Main::closeControl)
        .op("rateUs", &Main::rateUs)
        .op("moreGames", &Main::moreGames)
        .op("privacyPolicy", &Main::privacyPolicy)
        .op("closeInternetWarning", &Main::closeInternetWarning)
        .op("loading", &Main::loading)
        .op("callLoading", &Main::callLoading)
        .op("FristCarSet", &Main::FristCarSet)
        .op("activateCurrentCar", &Main::activateCurrentCar)
        .op("unlockCar", &Main::unlockCar)
        .op("showPrice", &Main::showPrice)
        .op("_price", &Main::_price)
        .op("nextCar", &Main::nextCar)
        .op("previousCar", &Main::previousCar)
        // The slide steps come before Next(bool): delayed calls reach the first "Next".
        .op("Next", static_cast<void (Main::*)()>(&Main::Next))
        .op("Back", &Main::Back)
        .op("Next", static_cast<void (Main::*)(bool)>(&Main::Next))
        .op("purchaseCar", &Main::purchaseCar)
        .op("selectCar", &Main::selectCar)
        .op("activateCurrentLevelPanel", &Main::activateCurrentLevelPanel)
        .op("unlockLevels", &Main::unlockLevels)
        .op("nextPanel", &Main::nextPanel)
        .op("previousPanel", &Main::previousPanel)
        .op("selectLevel", &Main::selectLevel)
        .op("backLevelPanel", &Main::backLevelPanel)
        .op("showStore", &Main::showStore)
        .op("closeStore", &Main::closeStore)
        .op("reward100Coins", &Main::reward100Coins)
        .op("showStoreWarning", &Main::showStoreWarning)
        .op("closeStoreWarning", &Main::closeStoreWarning)
        .op("enableVideoBtn", &Main::enableVideoBtn)
        .op("rewardCoins", &Main::rewardCoins)
        .op("rewardCoinsStore", &Main::rewardCoinsStore)
        .op("setRateButton", &Main::setRateButton)
        .op("showRatePanel", &Main::showRatePanel)
        .op("enableCloseBtn", &Main::enableCloseBtn)
        .op("starClicked", &Main::starClicked)
        .op("setStarColors", &Main::setStarColors)
        .op("rateClicked", &Main::rateClicked)
        .op("thankuClicked", &Main::thankuClicked)
        .op("closeRatePanel", &Main::closeRatePanel);
}

namespace {

// Frames per second requested while the menu is up; it is applied in awake.
constexpr int kMenuFrameRate = 30;

}  // namespace

void Main::awake() {
    // PlayerProgress learns of the menu scene here, before start asks it for coins and for the
    // screen to open on.
    PlayerProgress::current().enterMenuScene();
    instance = this;
    sl::Application::setTargetFrameRate(kMenuFrameRate);
    reportMissingReferences();
}

// Every step goes on without a missing object; saying so once here names the field.
void Main::reportMissingReferences() const {
    for (const sl::FieldInfo& f : staticClass().fields()) {
        // Run-time state is expected to be empty at this point, so only the fields of the Scene
        // kind are looked at.
        if (f.kind != sl::FieldKind::Scene) continue;
        const sl::Value v = f.get(this);
        // Only a field that holds a single object reference can be reported. Lists, numbers and
        // colours fail the type test and pass without a message, even when a list is empty.
        if (v.is<sl::Object*>() && !v.as<sl::Object*>()) sl::DebugLog::warning("Main: " + f.name + " is not set");
    }
    // Only a surplus of cars is reported. With 7 cars and 6 listings, the seventh has no price and
    // the message names 6 as the limit; fewer cars than listings pass silently.
    if (int(cars.size()) > Showroom::listings())
        sl::DebugLog::error("Main: cars has " + std::to_string(cars.size()) + " entries; only the first " +
                            std::to_string(Showroom::listings()) + " have a price");
}

void Main::start() {
    // A missing ad service costs only the banner: the error is logged and the menu comes up as
    // usual.
    if (MobileAds::Instance)
        MobileAds::Instance->CreateAndLoad_Banner();
    else
        sl::DebugLog::error("Main: no ad service for the banner");
    // The time scale is global and may arrive here changed by a level. The loading wait counts
    // scaled seconds, so at a scale of 0 its rounds would not finish and the chosen level would
    // not open.
    sl::Time::setTimeScale(1);
    // Counted from the scene's buttons, so the list must hold one entry per level. It comes ahead
    // of the jump at the end of this method, which may lead to code that needs the count.
    totalLevels = int(levels.size());
    SceneSteps::show(mainPanel, true);
    SceneSteps::setText(coinTxt, std::to_string(PlayerProgress::current().coins()));
    // Read before the flag is set, because the answer is needed twice more below. The flag is
    // static, so coming back from a level finds it true and leaves the sound and effects switches
    // as the player last set them; only the first menu of a run turns both on.
    const bool firstOfRun = !isMainOnce;
    if (firstOfRun) {
        isMainOnce = true;
        Controls::isFX = true;
        Controls::isSound = true;
    }
    // PlayerProgress decides whether the menu stops at the main panel or goes on, and it is told
    // whether this is the first menu of the run.
    const bool toLevelMap = PlayerProgress::current().startMenu(firstOfRun);
    // Tied to the first menu of the run, so returning from a level does not send the event again.
    if (firstOfRun) sl::Analytics::customEvent("Version_11");
    setRateButton();
    MenuSteps::setTopBar(topbar, false);
    // Goes through the same two operations a player would use, in the same order: play opens the
    // showroom, then selectCar confirms the car there. Swapping them would select before the
    // showroom has been opened.
    if (toLevelMap) {
        play();
        selectCar();
    }
}

// The screens' operations, each on its screen.

void Main::play() { Showroom(*this).open(); }
// The Showroom here and the helpers in the operations below live only until the end of their
// statement. Anything that has to last from one call to the next, such as carIndex or loadingTime,
// therefore belongs in Main and not in a helper.
void Main::backCarPanel() { Showroom(*this).leave(); }
// Also reached as a delayed call by name. Going back from the level map cancels a pending one,
// since it would hide the car panel just shown again.
void Main::deactiveCarPanel() { Showroom(*this).hide(); }
void Main::closeLevelDummyPanel() { MainScreen(*this).closeLevelDummyPanel(); }
void Main::playGuiSound() { MainScreen(*this).playGuiSound(); }
void Main::quitGame() { MainScreen(*this).quitGame(); }
void Main::quit() { MainScreen(*this).quit(); }
void Main::quitNo() { MainScreen(*this).quitNo(); }
void Main::controls() { MainScreen(*this).controls(); }
void Main::closeControl() { MainScreen(*this).closeControl(); }
void Main::rateUs() { MainScreen(*this).rateUs(); }
void Main::moreGames() { MainScreen(*this).moreGames(); }
void Main::privacyPolicy() { MainScreen(*this).privacyPolicy(); }
void Main::closeInternetWarning() { MainScreen(*this).closeInternetWarning(); }
// Returns one round of the wait for the caller to pass to startRoutine. Each round asks for the
// next through this operation, so the chain runs on Main and not on a LoadingScreen.
sl::Routine Main::loading() { return LoadingScreen::round(*this); }
// Sets the round count back to 0 before starting a round, so the wait is counted from the
// beginning; it neither shows the panel nor starts a scene load.
void Main::callLoading() { LoadingScreen(*this).callLoading(); }

void Main::FristCarSet() { Showroom(*this).FristCarSet(); }
void Main::activateCurrentCar() { Showroom(*this).activateCurrentCar(); }
void Main::unlockCar() { Showroom(*this).unlockCar(); }
void Main::showPrice() { Showroom(*this).showPrice(); }
// Not among the operations registered in reflect, unlike its neighbours, so it is there for direct
// calls from code.
void Main::showHandling() { Showroom(*this).showHandling(); }
int Main::_price() { return Showroom(*this).price(); }
void Main::nextCar() { Showroom(*this).nextCar(); }
void Main::previousCar() { Showroom(*this).previousCar(); }
// One step of the slide towards the next car; Back is the same step in the other direction. The
// overload with a bool starts a slide instead, so the two must not be confused when calling Next.
void Main::Next() { Showroom(*this).slideStep(true); }
void Main::Back() { Showroom(*this).slideStep(false); }
void Main::Next(bool next) { Showroom(*this).startSlide(next); }
void Main::purchaseCar() { Showroom(*this).purchaseCar(); }
void Main::selectCar() { Showroom(*this).selectCar(); }

// Takes the number of played levels, not a page number; LevelMap works out the page and refreshes
// the locks as well.
void Main::activateCurrentLevelPanel(int playedLevel) { LevelMap(*this).activateCurrentLevelPanel(playedLevel); }
void Main::unlockLevels() { LevelMap(*this).unlockLevels(); }
// The index is the page to turn to, and the page before it is hidden. previousPanel takes the page
// being left instead.
void Main::nextPanel(int index) { LevelMap(*this).nextPanel(index); }
void Main::previousPanel(int index) { LevelMap(*this).previousPanel(index); }
// A level that PlayerProgress does not accept leaves the map open and starts no loading.
void Main::selectLevel(int _level) { LevelMap(*this).selectLevel(_level); }
void Main::backLevelPanel() { LevelMap(*this).backLevelPanel(); }

void Main::showStore() { StorePanel(*this).showStore(); }
void Main::closeStore() { StorePanel(*this).closeStore(); }
void Main::reward100Coins() { StorePanel(*this).reward100Coins(); }
void Main::showStoreWarning() { StorePanel(*this).showStoreWarning(); }
void Main::closeStoreWarning() { StorePanel(*this).closeStoreWarning(); }
void Main::enableVideoBtn() { StorePanel(*this).enableVideoBtn(); }
void Main::rewardCoins(int reward) { StorePanel(*this).rewardCoins(reward); }
void Main::rewardCoinsStore() { StorePanel(*this).rewardCoinsStore(); }

void Main::setRateButton() { RatePanel(*this).setRateButton(); }
void Main::showRatePanel() { RatePanel(*this).showRatePanel(); }
void Main::enableCloseBtn() { RatePanel(*this).enableCloseBtn(); }
// A click on a star only recolours the row, exactly as setStarColors does; the rating itself goes
// through rateClicked.
void Main::starClicked(int starNumber) { RatePanel(*this).setStarColors(starNumber); }
void Main::setStarColors(int starNumber) { RatePanel(*this).setStarColors(starNumber); }
void Main::rateClicked() { RatePanel(*this).rateClicked(); }
void Main::thankuClicked() { RatePanel(*this).thankuClicked(); }
void Main::closeRatePanel() { RatePanel(*this).closeRatePanel(); }
