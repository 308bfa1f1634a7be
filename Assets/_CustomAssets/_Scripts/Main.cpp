#include "Main.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Catalogue.h"
#include "Controls.h"
#include "MobileAds.h"
#include "ProgressValue.h"
#include "SceneSteps.h"
#include "StarRow.h"
#include "analytics/Analytics.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Math.h"
#include "core/SceneManager.h"
#include "core/Settings.h"
#include "core/Time.h"
#include "device/LinkOpener.h"
#include "device/Network.h"
#include "review/ReviewManager.h"
#include "store/Store.h"
#include "store/StoreBatch.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(Main)

bool Main::isMainOnce = false;
int Main::totalLevels = 0;
sl::Handle<Main> Main::instance;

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

constexpr int kMenuFrameRate = 30;
// The loading wait runs this many one-second rounds after the first.
constexpr int kLoadingRounds = 4;

constexpr int kCarCount = catalogue::kVehicleCount;

bool listed(int index) { return index >= 0 && index < kCarCount; }

const char* carName(int index) { return listed(index) ? catalogue::kVehicles[index].name : ""; }

// Past the listings there is no price to show either.
bool gifted(int index) { return index >= kCarCount || (listed(index) && catalogue::kVehicles[index].gifted); }

const sl::Vec3 kDisplaySpot{1.5f, -1, 0};
const sl::Vec3 kLeftOffStage{-11, -1, 0};
const sl::Vec3 kRightOffStage{11, -1, 0};
constexpr float kSlideSpeed = 30;
constexpr float kSlideInterval = 0.02f;
constexpr float kArrivedWithin = 0.1f;

constexpr int kLevelsPerPage = catalogue::kLevelsPerPage;
constexpr int kLastPage = catalogue::kLevelPages - 1;

const sl::Color kTopBarBright{1, 1, 1, 0.7f};
const sl::Color kTopBarDim{1, 1, 1, 0.28f};
// From this star number on the rate button replaces the thank-you button.
constexpr int kFirstRatingStar = 3;

constexpr float kCarPanelHideDelay = 2;
constexpr float kInternetWarningTime = 2;
constexpr float kStoreWarningTime = 1.2f;
constexpr float kVideoRearmDelay = 3;
constexpr float kRatePanelCloseDelay = 1.5f;
constexpr int kStoreReward = 100;

const char* const kStorePageSetting = "links.storePage";
const char* const kDeveloperPageSetting = "links.developerPage";
const char* const kPrivacyPolicySetting = "links.privacyPolicy";

std::string familyKey(const char* prefix, int number) { return prefix + std::to_string(number); }

bool owned(int index) { return sl::Store::getInt(familyKey("Player", index)) == 1; }

void setImageColor(const sl::Handle<sl::GameObject>& object, const sl::Color& color) {
    if (!object) return;
    if (auto* image = object->getComponent<sl::Image>())
        image->setColor(color);
    else
        sl::DebugLog::error("Main: " + object->path() + " has no image");
}

void setInteractable(const sl::Handle<sl::Button>& button, bool on) {
    if (button) button->setInteractable(on);
}

// An entry of a list field, or null (and a log line) when the index is outside it.
sl::GameObject* entry(const std::vector<sl::Handle<sl::GameObject>>& list, int index, const char* field) {
    if (index < 0 || index >= int(list.size())) {
        sl::DebugLog::error("Main: " + std::string(field) + " has no entry " + std::to_string(index));
        return nullptr;
    }
    if (!list[size_t(index)]) sl::DebugLog::error("Main: " + std::string(field) + "[" + std::to_string(index) + "] is not set");
    return list[size_t(index)].get();
}

void setEntryShown(const std::vector<sl::Handle<sl::GameObject>>& list, int index, const char* field, bool shown) {
    if (sl::GameObject* o = entry(list, index, field)) o->setActive(shown);
}

// Straight towards the target by at most maxStep; onto it when that is far enough.
void moveTowards(sl::GameObject& object, const sl::Vec3& target, float maxStep) {
    const sl::Vec3 from = object.position();
    const sl::Vec3 way = target - from;
    const float distance = glm::length(way);
    object.setPosition(distance <= maxStep || distance == 0 ? target : from + way / distance * maxStep);
}

int pageFor(int playedLevel) {
    if (playedLevel <= 9) return 0;
    return std::min(playedLevel / kLevelsPerPage, kLastPage);
}

}  // namespace

void Main::awake() {
    sl::Store::setInt("MainSceneCarSelectionCheck", 1);
    instance = this;
    sl::Application::setTargetFrameRate(kMenuFrameRate);
    reportMissingReferences();
}

// Every step goes on without a missing object; saying so once here names the field.
void Main::reportMissingReferences() const {
    for (const sl::FieldInfo& f : staticClass().fields()) {
        if (f.kind != sl::FieldKind::Scene) continue;
        const sl::Value v = f.get(this);
        if (v.is<sl::Object*>() && !v.as<sl::Object*>()) sl::DebugLog::warning("Main: " + f.name + " is not set");
    }
    if (int(cars.size()) > kCarCount)
        sl::DebugLog::error("Main: cars has " + std::to_string(cars.size()) + " entries; only the first " +
                            std::to_string(kCarCount) + " have a price");
}

void Main::start() {
    sl::StoreBatch menuStart;
    if (MobileAds::Instance)
        MobileAds::Instance->CreateAndLoad_Banner();
    else
        sl::DebugLog::error("Main: no ad service for the banner");
    sl::Time::setTimeScale(1);
    totalLevels = int(levels.size());
    SceneSteps::show(mainPanel, true);
    SceneSteps::setText(coinTxt, std::to_string(ProgressValue::coins()));
    if (!isMainOnce) {
        isMainOnce = true;
        Controls::isFX = true;
        Controls::isSound = true;
        for (int index = 0; index < kCarCount; ++index)
            if (catalogue::kVehicles[index].ownedFromStart) sl::Store::setInt(familyKey("Player", index), 1);
        sl::Analytics::customEvent("Version_11");
    }
    setRateButton();
    sl::Store::setInt("Player", 0);
    setImageColor(topbar, kTopBarBright);
    if (sl::Store::getInt("Levelbtn") == 1) {
        play();
        selectCar();
        sl::Store::setInt("Levelbtn", 0);
    }
}

// Screens and navigation.

void Main::play() {
    playGuiSound();
    FristCarSet();
    activateCurrentCar();
    cancelInvoke("deactiveCarPanel");
    SceneSteps::show(carPanel, true);
    SceneSteps::show(mainBack, false);
    SceneSteps::show(carBack, true);
    SceneSteps::show(mainPanel, false);
    SceneSteps::show(topbar, true);
}

void Main::backCarPanel() {
    playGuiSound();
    SceneSteps::show(mainPanel, true);
    SceneSteps::show(carPanel, false);
    SceneSteps::show(mainBack, true);
    SceneSteps::show(carBack, false);
}

void Main::deactiveCarPanel() { SceneSteps::show(carPanel, false); }

void Main::closeLevelDummyPanel() { SceneSteps::show(levelDummyPanel, false); }

void Main::playGuiSound() {
    if (!Controls::isFX || !guiSound) return;
    if (auto* source = guiSound->getComponent<sl::AudioSource>())
        source->play();
    else
        sl::DebugLog::error("Main: " + guiSound->path() + " has no audio source");
}

void Main::quitGame() {
    playGuiSound();
    SceneSteps::show(quitPanel, true);
    SceneSteps::show(topbar, false);
    SceneSteps::restartTween(quitImg.get(), "Main");
}

void Main::quit() {
    playGuiSound();
    sl::Application::quit();
}

void Main::quitNo() {
    playGuiSound();
    SceneSteps::show(quitPanel, false);
    SceneSteps::show(topbar, true);
}

void Main::controls() {
    playGuiSound();
    SceneSteps::show(controlPanel, true);
    SceneSteps::restartTween(controlImg.get(), "Main");
    SceneSteps::show(settingBack, true);
    SceneSteps::show(mainBack, false);
}

void Main::closeControl() {
    playGuiSound();
    SceneSteps::show(controlPanel, false);
    SceneSteps::show(settingBack, false);
    SceneSteps::show(mainBack, true);
}

void Main::rateUs() { openLink(kStorePageSetting); }
void Main::moreGames() { openLink(kDeveloperPageSetting); }
void Main::privacyPolicy() { openLink(kPrivacyPolicySetting); }

void Main::openLink(const std::string& settingKey) {
    playGuiSound();
    if (sl::Network::reachable()) {
        sl::LinkOpener::open(sl::Settings::global().text(settingKey, ""));
        return;
    }
    SceneSteps::show(internetWarning, true);
    SceneSteps::restartTween(internetWarning.get(), "Main");
    invoke("closeInternetWarning", kInternetWarningTime);
}

void Main::closeInternetWarning() { SceneSteps::show(internetWarning, false); }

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

// Vehicle showroom.

int Main::lastCarIndex() const { return std::min(int(cars.size()), kCarCount) - 1; }

sl::GameObject* Main::car(int index) const { return entry(cars, index, "cars"); }

void Main::FristCarSet() {
    carIndex = 0;
    for (int i = 1; i <= lastCarIndex(); ++i)
        if (owned(i)) carIndex = i;
    for (auto& c : cars) SceneSteps::show(c, false);
    if (sl::GameObject* shown = car(carIndex)) {
        shown->setActive(true);
        shown->setPosition(kDisplaySpot);
    }
    SceneSteps::setText(carNameText, carName(carIndex));
    if (gifted(carIndex)) SceneSteps::show(carPriceBtn, false);
    showHandling();
}

void Main::showHandling() {
    const bool known = listed(carIndex);
    const auto fill = [](const sl::Handle<sl::Image>& bar, float share) {
        if (bar) bar->setFillAmount(share);
    };
    fill(speedBar, known ? catalogue::kVehicles[carIndex].speed : 0);
    fill(accelerationBar, known ? catalogue::kVehicles[carIndex].acceleration : 0);
    fill(gripBar, known ? catalogue::kVehicles[carIndex].grip : 0);
}

void Main::activateCurrentCar() {
    if (sl::GameObject* shown = car(carIndex)) shown->setActive(true);
    unlockCar();
}

void Main::unlockCar() {
    if (owned(carIndex)) {
        SceneSteps::show(selectBtn, true);
        SceneSteps::show(purchaseBtn, false);
        SceneSteps::show(carPriceBtn, false);
    } else {
        SceneSteps::show(selectBtn, false);
        SceneSteps::show(purchaseBtn, true);
        showPrice();
        SceneSteps::show(carPriceBtn, true);
    }
}

void Main::showPrice() { SceneSteps::setText(carPriceTxt, std::to_string(_price())); }

int Main::_price() {
    if (!listed(carIndex)) {
        sl::DebugLog::error("Main: no price for vehicle " + std::to_string(carIndex));
        return std::numeric_limits<int>::max();  // never affordable
    }
    return catalogue::kVehicles[carIndex].price;
}

void Main::nextCar() {
    playGuiSound();
    carIndex = carIndex >= lastCarIndex() ? 0 : carIndex + 1;
    activateCurrentCar();
}

void Main::previousCar() {
    playGuiSound();
    carIndex = carIndex <= 0 ? lastCarIndex() : carIndex - 1;
    activateCurrentCar();
}

void Main::Next(bool next) {
    SceneSteps::setText(carNameText, carName(carIndex));
    showHandling();
    if (gifted(carIndex))
        SceneSteps::show(carPriceBtn, false);
    else if (!owned(carIndex))
        SceneSteps::show(carPriceBtn, true);
    if (sl::GameObject* incoming = car(carIndex)) incoming->setPosition(next ? kLeftOffStage : kRightOffStage);
    invokeRepeating(next ? "Next" : "Back", kSlideInterval, kSlideInterval);
    setInteractable(BackBtn, false);
    setInteractable(nextBtn, false);
}

void Main::Next() { slideStep(true); }
void Main::Back() { slideStep(false); }

// The vehicle that leaves: the one before the new one after a next, the one after it after a back.
int Main::outgoingCar(bool next) const {
    if (next) return carIndex <= 0 ? lastCarIndex() : carIndex - 1;
    return carIndex >= lastCarIndex() ? 0 : carIndex + 1;
}

void Main::slideStep(bool next) {
    const char* step = next ? "Next" : "Back";
    sl::GameObject* incoming = car(carIndex);
    sl::GameObject* outgoing = car(outgoingCar(next));
    if (!incoming) {
        // Nothing can arrive: end the slide rather than repeat the error.
        cancelInvoke(step);
        setInteractable(BackBtn, true);
        setInteractable(nextBtn, true);
        return;
    }
    if (glm::length(incoming->position() - kDisplaySpot) < kArrivedWithin) {
        if (outgoing) outgoing->setActive(false);
        setInteractable(BackBtn, true);
        setInteractable(nextBtn, true);
        cancelInvoke(step);
    }
    const float maxStep = kSlideSpeed * sl::Time::deltaTime();
    moveTowards(*incoming, kDisplaySpot, maxStep);
    if (outgoing) moveTowards(*outgoing, next ? kRightOffStage : kLeftOffStage, maxStep);
}

void Main::purchaseCar() {
    playGuiSound();
    const int balance = ProgressValue::coins();
    const int price = _price();
    if (balance < price) {
        SceneSteps::restartTween(coinTxt ? coinTxt->gameObject() : nullptr, "Main");
        showStore();
        // Said before the video is offered: what the car costs beyond the balance.
        const int short_ = price - balance;
        SceneSteps::setText(coinsNeededTxt, "Not enough coins: this car needs " + std::to_string(short_) + " more");
        SceneSteps::show(coinsNeededTxt ? coinsNeededTxt->gameObject() : nullptr, true);
        return;
    }
    {
        sl::StoreBatch purchase;
        sl::Store::setInt(familyKey("Player", carIndex), 1);
        sl::Store::setInt("Coins", balance - price);
    }
    SceneSteps::setText(coinTxt, std::to_string(balance - price));
    unlockCar();
}

void Main::selectCar() {
    playGuiSound();
    const int played = ProgressValue::playedLevel(totalLevels);
    SceneSteps::show(levelPanel, true);
    activateCurrentLevelPanel(played);
    SceneSteps::restartTween(levelImg.get(), "Main");
    if (played != totalLevels) {
        // A button's first child is its next-level marker.
        sl::GameObject* button = entry(levels, played, "levels");
        if (button && button->childCount() > 0)
            button->child(0)->setActive(true);
        else if (button)
            sl::DebugLog::error("Main: " + button->path() + " has no next-level marker");
    }
    invoke("deactiveCarPanel", kCarPanelHideDelay);
    SceneSteps::show(carBack, false);
    sl::Store::setInt("Player", carIndex);
    setImageColor(topbar, kTopBarDim);
}

// Level map.

void Main::activateCurrentLevelPanel(int playedLevel) {
    for (auto& page : levelPanels) SceneSteps::show(page, false);
    setEntryShown(levelPanels, pageFor(playedLevel), "levelPanels", true);
    unlockLevels();
}

void Main::unlockLevels() {
    const int played = ProgressValue::playedLevel(totalLevels);
    for (int i = 0; i < played; ++i) {
        if (i == totalLevels - 1) continue;  // level 1 has no lock, so the last index has none
        if (i >= int(locks.size())) {
            sl::DebugLog::error("Main: locks has no entry " + std::to_string(i) + " (PlayedLevel " +
                                std::to_string(played) + ")");
            break;
        }
        SceneSteps::show(locks[size_t(i)], false);
    }
}

void Main::nextPanel(int index) {
    setEntryShown(levelPanels, index, "levelPanels", true);
    setEntryShown(levelPanels, index - 1, "levelPanels", false);
}

void Main::previousPanel(int index) {
    setEntryShown(levelPanels, index, "levelPanels", false);
    setEntryShown(levelPanels, index - 1, "levelPanels", true);
}

void Main::selectLevel(int _level) {
    sl::StoreBatch levelChosen;
    playGuiSound();
    if (MobileAds::Instance)
        MobileAds::Instance->Show_InterstitialAd();
    else
        sl::DebugLog::error("Main: no ad service for the interstitial");
    const std::string counter = familyKey("LevelsPlayed", _level);
    sl::Store::setInt(counter, sl::saturatingAdd(sl::Store::getInt(counter), 1));
    sl::Store::setInt("OpenedLevel", _level);
    SceneSteps::show(loadingPanel, true);
    SceneSteps::show(topbar, false);
    startRoutine(loading());
    async = sl::SceneManager::loadSceneAsync("GamePlay");
    async.setAllowSceneActivation(false);
    sl::Store::setInt("LevelAnalytics", 0);
}

void Main::backLevelPanel() {
    playGuiSound();
    cancelInvoke("deactiveCarPanel");
    SceneSteps::show(carPanel, true);
    SceneSteps::show(levelPanel, false);
    SceneSteps::show(carBack, true);
    setImageColor(topbar, kTopBarBright);
}

// Store panel and rewards.

// The back control of the screen under the store panel.
sl::GameObject* Main::backControlUnderStore() const {
    if (SceneSteps::showing(carPanel)) return carBack.get();
    if (SceneSteps::showing(controlPanel)) return settingBack.get();
    if (SceneSteps::showing(levelPanel)) return LevelBack.get();
    return mainBack.get();
}

void Main::showStore() {
    SceneSteps::show(coinsNeededTxt ? coinsNeededTxt->gameObject() : nullptr, false);
    SceneSteps::show(storePanel, true);
    SceneSteps::restartTween(storeImg.get(), "Main");
    if (sl::GameObject* back = backControlUnderStore()) back->setActive(false);
    SceneSteps::show(storeBack, true);
    SceneSteps::show(storeBtn, false);
}

void Main::closeStore() {
    SceneSteps::show(storePanel, false);
    if (sl::GameObject* back = backControlUnderStore()) back->setActive(true);
    SceneSteps::show(storeBack, false);
    SceneSteps::show(storeBtn, true);
}

void Main::reward100Coins() {
    if (!clickCoin) return;
    clickCoin = false;
    if (!sl::Network::reachable()) {
        showStoreWarning();
        return;
    }
    invoke("enableVideoBtn", kVideoRearmDelay);
    if (MobileAds::Instance)
        MobileAds::Instance->Show_RewardVideo("100Coins_Menu");
    else
        sl::DebugLog::error("Main: no ad service for the free-coins video");
}

void Main::showStoreWarning() {
    SceneSteps::show(storeWarning, true);
    invoke("closeStoreWarning", kStoreWarningTime);
    clickCoin = true;
}

void Main::closeStoreWarning() { SceneSteps::show(storeWarning, false); }

void Main::enableVideoBtn() { clickCoin = true; }

void Main::rewardCoins(int reward) {
    const int balance = sl::saturatingAdd(ProgressValue::coins(), reward);
    sl::Store::setInt("Coins", balance);
    SceneSteps::setText(coinTxt, std::to_string(balance));
}

void Main::rewardCoinsStore() { rewardCoins(kStoreReward); }

// Rate panel.

void Main::setRateButton() {
    if (sl::Store::getInt("Rate") == 1) {
        SceneSteps::show(rateMain, false);
        SceneSteps::show(rateDummy, true);
    } else {
        SceneSteps::show(rateMain, true);
        SceneSteps::show(rateDummy, false);
    }
}

void Main::showRatePanel() {
    SceneSteps::show(ratePanel, true);
    SceneSteps::restartTween(rateImg.get(), "Main");
    SceneSteps::show(closeBtn, true);
    SceneSteps::restartTween(closeBtn.get(), "Main");
    setStarColors(-1);
}

void Main::enableCloseBtn() {
    if (!closeBtn) return;
    if (auto* button = closeBtn->getComponent<sl::Button>())
        button->setInteractable(true);
    else
        sl::DebugLog::error("Main: " + closeBtn->path() + " has no button");
}

void Main::starClicked(int starNumber) { setStarColors(starNumber); }

void Main::setStarColors(int starNumber) {
    StarRow::paint(stars, dummyColor, starNumber, "Main");
    if (starNumber < 0) {
        SceneSteps::show(rateBtn, false);
        SceneSteps::show(thankuBtn, false);
        return;
    }
    if (starNumber < kFirstRatingStar) {
        SceneSteps::show(rateBtn, false);
        SceneSteps::show(thankuBtn, true);
    } else {
        SceneSteps::show(rateBtn, true);
        SceneSteps::show(thankuBtn, false);
    }
}

void Main::rateClicked() {
    // "Rate" stays unwritten: the in-app review keeps the rate button available.
    sl::ReviewManager::instance().requestReviewFlow([] {}, [] {
        sl::ReviewManager::instance().launchReviewFlow([] {}, [] {});
    });
    invoke("closeRatePanel", kRatePanelCloseDelay);
}

void Main::thankuClicked() {
    sl::Store::setInt("Rate", 1);
    closeRatePanel();
}

void Main::closeRatePanel() {
    if (SceneSteps::showing(warning)) warning->setActive(false);
    setRateButton();
    SceneSteps::show(ratePanel, false);
}
