/*
 * Runs the level's panels, from driving through pause, win, fail and respawn to the scene load
 * that leaves the level. start() zeroes the coin count and publishes instance; onEnable() hooks
 * interruptions, which pause the drive or hold the respawn countdown. That countdown is a chain of
 * one-step routines ending in levelFailed() unless respawnClicked() stops it. Level numbers and
 * coin sums come from PlayerProgress, and the exits to Main put the time scale back to 1 before
 * loading.
 */
#include "GamePlay.h"

#include <algorithm>

#include <string>

#include "Controls.h"
#include "LevelLoading.h"
#include "Main.h"
#include "MobileAds.h"
#include "PlayerProgress.h"
#include "SceneSteps.h"
#include "StarRow.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Math.h"
#include "core/SceneManager.h"
#include "core/Settings.h"
#include "core/Time.h"
#include "core/World.h"
#include "device/LinkOpener.h"
#include "device/Network.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"

SL_REGISTER_COMPONENT(GamePlay)

sl::Handle<GamePlay> GamePlay::instance;
// Static, so it outlives a scene reload; start() has to zero it for each level.
int GamePlay::collectableValue = 0;

void GamePlay::reflect(sl::ClassBuilder<GamePlay>& c) {
    c.field("guiSound", &GamePlay::guiSound)
        .field("coinSound", &GamePlay::coinSound)
        .field("coinClip", &GamePlay::coinClip)
        .field("collectableTxt", &GamePlay::collectableTxt)
        .field("gamePlay", &GamePlay::gamePlay)
        .field("pausePanel", &GamePlay::pausePanel)
        .field("pauseImg", &GamePlay::pauseImg)
        .field("pauseBtns", &GamePlay::pauseBtns)
        .field("lvlNumberPause", &GamePlay::lvlNumberPause)
        .field("controlPanel", &GamePlay::controlPanel)
        .field("controlImg", &GamePlay::controlImg)
        .field("controlBtns", &GamePlay::controlBtns)
        .field("dimOn", &GamePlay::dimOn)
        .field("dimOff", &GamePlay::dimOff)
        .field("winSound", &GamePlay::winSound)
        .field("dummyPanel", &GamePlay::dummyPanel)
        .field("loadingPanel", &GamePlay::loadingPanel)
        .field("winRatePanel", &GamePlay::winRatePanel)
        .field("rateBtn", &GamePlay::rateBtn)
        .field("thankuBtn", &GamePlay::thankuBtn)
        .field("dummyColor", &GamePlay::dummyColor)
        .field("stars", &GamePlay::stars)
        .field("internetWarningImg", &GamePlay::internetWarningImg)
        .field("coinsWarningImg", &GamePlay::coinsWarningImg)
        .field("coinTxtWin", &GamePlay::coinTxtWin)
        .field("coinsTxt", &GamePlay::coinsTxt)
        .field("coins2x", &GamePlay::coins2x)
        .field("NotAvailable2x", &GamePlay::NotAvailable2x)
        .field("respawnPanel", &GamePlay::respawnPanel)
        .field("respawnTimerBtn", &GamePlay::respawnTimerBtn)
        .field("respawnSecondsTxt", &GamePlay::respawnSecondsTxt)
        .field("failPanel", &GamePlay::failPanel)
        .field("failSound", &GamePlay::failSound)
        .field("lvlNumberFail", &GamePlay::lvlNumberFail)
        .field("videoNotAvailable", &GamePlay::videoNotAvailable)
        .field("VedioNotAvailable", &GamePlay::VedioNotAvailable)
        .state("carController", &GamePlay::carController)
        .state("doubleCoinBtn", &GamePlay::doubleCoinBtn)
        .state("timer", &GamePlay::timer)
        .state("isRounine", &GamePlay::isRounine)
        .state("respawnRoutine", &GamePlay::respawnRoutine)
        .state("countdownHeld", &GamePlay::countdownHeld)
        .state("isControlsSet", &GamePlay::isControlsSet)
        .state("OnceFail", &GamePlay::OnceFail)
        .state("sync", &GamePlay::sync)
        .staticField("instance", &GamePlay::instance)
        .staticField("collectableValue", &GamePlay::collectableValue)
        .op("playGuiSound", &GamePlay::playGuiSound)
        .op("pause", &GamePlay::pause)
        .op("resume", &GamePlay::resume)
        .op("restart", &GamePlay::restart)
        .op("main", &GamePlay::main)
        .op("Levelsbtn", &GamePlay::Levelsbtn)
        .op("openControls", &GamePlay::openControls)
        .op("closeControls", &GamePlay::closeControls)
        .op("stopTime", &GamePlay::stopTime)
        .op("setControlsOpacity", &GamePlay::setControlsOpacity)
        .op("brightenControls", &GamePlay::brightenControls)
        .op("internetWarning", &GamePlay::internetWarning)
        .op("setCollectableValue", &GamePlay::setCollectableValue)
        .op("nextLevel", &GamePlay::nextLevel)
        .op("SkipLevel", &GamePlay::SkipLevel)
        .op("coinsWarning", &GamePlay::coinsWarning)
        .op("closeCoinsWarning", &GamePlay::closeCoinsWarning)
        .op("doubleReward", &GamePlay::doubleReward)
        .op("enableCoinsBtn", &GamePlay::enableCoinsBtn)
        .op("rewardCoins", &GamePlay::rewardCoins)
        .op("NotAvilable", &GamePlay::NotAvilable)
        .op("showWinRatePanel", &GamePlay::showWinRatePanel)
        .op("InHouseAd", &GamePlay::InHouseAd)
        .op("starClicked", &GamePlay::starClicked)
        .op("setStarColors", &GamePlay::setStarColors)
        .op("rateGame", &GamePlay::rateGame)
        .op("thankuClicked", &GamePlay::thankuClicked)
        .op("levelFailed", &GamePlay::levelFailed)
        .op("showRespawnPanel", &GamePlay::showRespawnPanel)
        .op("showRespawnWarning", &GamePlay::showRespawnWarning)
        .op("respawnTimerRoutine", &GamePlay::respawnTimerRoutine)
        .op("respawnClicked", &GamePlay::respawnClicked)
        .op("respawnOnBtn", &GamePlay::respawnOnBtn)
        .op("LaterVedioNot", &GamePlay::LaterVedioNot)
        .op("closeRespawnPanel", &GamePlay::closeRespawnPanel);
}

// The game's own stop value: scaled time still runs, a thousand times slower.
static constexpr float kStoppedTimeScale = 0.001f;
// The double-reward button stays locked this long after a press (real time).
static constexpr double kDoubleRewardLock = 1;
// The too-few-coins notice stays this long (real time).
static constexpr double kCoinsWarningTime = 1;
// The vehicle body's drag while paused and after resume.
static constexpr float kPausedDrag = 20;
static constexpr float kDrivingDrag = 0.05f;
static constexpr float kDimmedControlsAlpha = 0.7f;
// The respawn countdown: five steps of a fifth of the image each.
static constexpr double kFirstCountdownWait = 2;
static constexpr double kCountdownStepWait = 1;
static constexpr float kCountdownStepFill = 0.2f;
static constexpr int kLastCountdownStep = 4;

static PlayerProgress& progress() { return PlayerProgress::current(); }

// Asks for a video without a reward name, unlike doubleReward(), which passes one.
static void askForUnnamedVideo() {
    if (MobileAds::Instance) MobileAds::Instance->Show_RewardVideo();
}

static void askForInterstitial() {
    if (MobileAds::Instance) MobileAds::Instance->Show_InterstitialAd();
}

void GamePlay::awake() { progress().enterLevelScene(); }

void GamePlay::start() {
    if (MobileAds::Instance) MobileAds::Instance->CreateAndLoad_Banner();
    OnceFail = false;
    // The search may find no car, so the two vehicle helpers test the handle before using it.
    carController = sl::World::findFirst<sl::CarController>();
    instance = this;
    collectableValue = 0;
    if (collectableTxt) collectableTxt->setText("0");
}

void GamePlay::onEnable() {
    // The callback captures this, so onDisable() must disconnect it before the component can go
    // away. During the respawn offer only the countdown reacts, because showRespawnPanel() hides
    // the driving overlay that a pause requires.
    interruptionHook = sl::Application::interruptions().connect([this](bool on) {
        pauseWhenInterrupted(on);
        holdCountdownWhenInterrupted(on);
    });
}

void GamePlay::onDisable() {
    interruptionHook.disconnect();
}

// ---- Interruptions ----

bool GamePlay::isPaused() const { return SceneSteps::showing(pausePanel); }

// Coming back leaves the level paused: the player resumes when ready.
void GamePlay::pauseWhenInterrupted(bool interrupted) {
    // drivingOn() is false once paused, so a repeated interruption can't call pause() twice and
    // toggle the engine a second time.
    if (interrupted && drivingOn()) pause();
}

// An interruption that began before the overlay was up caused no pause then, so the current state
// is asked for here. Call it after gamePlay is shown, or drivingOn() is still false.
void GamePlay::drivingHandedOver() { pauseWhenInterrupted(sl::Application::isInterrupted()); }

// The driving overlay, and with it the pause button, is up: not before the start
// sequence hands over, not on the pause, respawn or win panels (which hide it), not
// once the level has failed (its panel lies over it) and not while a rewarded video
// stops time (the ad's own screen is on top and handles the interruption itself).
bool GamePlay::drivingOn() const {
    // The slowed scale of 0.001 is above zero and still counts as driving; a full stop at 0 does
    // not.
    return SceneSteps::showing(gamePlay) && !isPaused() && !OnceFail && sl::Time::timeScale() > 0;
}

// ---- The player's vehicle ----

void GamePlay::toggleVehicleEngine() {
    // This flips the engine rather than setting it, so pause() and resume() have to alternate.
    if (carController) carController->toggleEngine();
}

void GamePlay::setVehicleDrag(float drag) {
    if (carController) carController->setDrag(drag);
}

// ---- In-level menu ----

void GamePlay::playGuiSound() {
    if (Controls::isFX && guiSound) guiSound->play();
}

void GamePlay::silenceWinSound() {
    if (winSound && winSound->activeInHierarchy()) winSound->setActive(false);
}

void GamePlay::reloadLevelScene() { sl::SceneManager::loadScene(sl::SceneManager::activeSceneName()); }

// Leaves the time scale alone: the vehicle is held by the engine toggle and the high drag, both of
// which resume() takes back.
void GamePlay::pause() {
    playGuiSound();
    SceneSteps::show(gamePlay, false);
    SceneSteps::setText(lvlNumberPause, progress().openedLevel(Main::totalLevels));
    SceneSteps::show(pausePanel, true);
    SceneSteps::show(pauseImg, true);
    SceneSteps::restartTween(pauseImg.get(), "GamePlay");
    for (auto& button : pauseBtns) SceneSteps::restartTween(button.get(), "GamePlay");
    toggleVehicleEngine();
    setVehicleDrag(kPausedDrag);
}

void GamePlay::resume() {
    playGuiSound();
    SceneSteps::show(gamePlay, true);
    SceneSteps::show(pausePanel, false);
    SceneSteps::show(pauseImg, false);
    // Ends a slowdown that stopTime() may have left; pause() itself sets none.
    sl::Time::setTimeScale(1);
    toggleVehicleEngine();
    setVehicleDrag(kDrivingDrag);
}

// nextLevel() ends here too: the scene name stays the same, and what differs is the progress
// advanced beforehand.
void GamePlay::restart() {
    silenceWinSound();
    askForUnnamedVideo();
    playGuiSound();
    SceneSteps::show(dummyPanel, true);
    sl::DebugLog::log(sl::SceneManager::activeSceneName());
    reloadLevelScene();
}

void GamePlay::main() {
    silenceWinSound();
    askForUnnamedVideo();
    playGuiSound();
    // Set before the load, so that Main does not begin with a leftover scale of 0.001.
    sl::Time::setTimeScale(1);
    SceneSteps::show(loadingPanel, true);
    sync = sl::SceneManager::loadSceneAsync("Main");
}

void GamePlay::Levelsbtn() {
    askForUnnamedVideo();
    silenceWinSound();
    playGuiSound();
    sl::Time::setTimeScale(1);
    SceneSteps::show(loadingPanel, true);
    // This request is what sets the exit apart from main(); it is made before the load starts, so
    // it is in place when Main comes up.
    progress().requestLevelMap();
    sync = sl::SceneManager::loadSceneAsync("Main");
}

void GamePlay::openControls() {
    silenceWinSound();
    playGuiSound();
    SceneSteps::show(controlPanel, true);
    SceneSteps::restartTween(controlImg.get(), "GamePlay");
    sl::Time::setTimeScale(kStoppedTimeScale);
    showDimSwitch();
}

void GamePlay::closeControls() {
    playGuiSound();
    SceneSteps::show(controlPanel, false);
    sl::Time::setTimeScale(1);
}

void GamePlay::stopTime() { sl::Time::setTimeScale(kStoppedTimeScale); }

// Dims the controls once and remembers their own alphas. Without the flag, a second call would
// store the dimmed 0.7 as the bright value.
void GamePlay::setControlsOpacity() {
    if (!isControlsSet) {
        brightAlphas.clear();
        for (auto& image : controlBtns) {
            // An empty slot still stores 1.0, which keeps the indexes of brightAlphas in step with
            // controlBtns.
            brightAlphas.push_back(image ? image->color().a : 1.0f);
            if (!image) continue;
            sl::Color color = image->color();
            color.a = kDimmedControlsAlpha;
            image->setColor(color);
        }
    }
    isControlsSet = true;
    showDimSwitch();
}

// Undoes a dimming by index: a control that stood at alpha 0.9 went to 0.7 and returns to 0.9. The
// colour is read afresh, so only its alpha is put back. Without a dimming before it, just the
// switch is redrawn.
void GamePlay::brightenControls() {
    if (isControlsSet) {
        for (size_t i = 0; i < controlBtns.size() && i < brightAlphas.size(); ++i) {
            if (!controlBtns[i]) continue;
            sl::Color color = controlBtns[i]->color();
            color.a = brightAlphas[i];
            controlBtns[i]->setColor(color);
        }
    }
    isControlsSet = false;
    showDimSwitch();
}

void GamePlay::showDimSwitch() {
    SceneSteps::show(dimOn, !isControlsSet);
    SceneSteps::show(dimOff, isControlsSet);
}

// Only waits and then leaves for the menu; rateGame() uses it for both outcomes. Waiting in real
// time keeps a slowed time scale from stretching the delay.
sl::Routine GamePlay::internetWarning(float wait) {
    co_await sl::waitRealtime(wait);
    main();
}

// ---- Coins ----

void GamePlay::setCollectableValue() {
    if (Controls::isFX && coinSound) coinSound->playOneShot(coinClip);
    SceneSteps::setText(collectableTxt, coinPayout());
}

// The readout shows the payout, not the raw count. The rule from one to the other stays in
// PlayerProgress, which rewardCoins() also hands the raw count.
int GamePlay::coinPayout() { return PlayerProgress::payoutFor(collectableValue); }

// ---- Win panel ----

void GamePlay::nextLevel() {
    playGuiSound();
    silenceWinSound();
    // The level has to advance before the reload. When it can't, the player stays in this scene
    // and gets the rating panel instead.
    if (!progress().advanceLevel(Main::totalLevels)) {
        showWinRatePanel();
        return;
    }
    SceneSteps::show(dummyPanel, true);
    restart();
}

void GamePlay::SkipLevel() {
    playGuiSound();
    // skipLevel() both acts and reports, and only Skipped goes on to the reload. TooFewCoins
    // brings up the notice; the other two results leave the panel as it is.
    switch (progress().skipLevel(Main::totalLevels)) {
        case PlayerProgress::Skip::TooFewCoins:
            coinsWarning();
            return;
        case PlayerProgress::Skip::NothingLeft:  // the last level, recorded: no charge for nothing
        case PlayerProgress::Skip::SkippedLast:
            return;
        case PlayerProgress::Skip::Skipped:
            break;
    }
    SceneSteps::show(dummyPanel, true);
    silenceWinSound();
    askForInterstitial();
    playGuiSound();
    SceneSteps::show(dummyPanel, true);
    reloadLevelScene();
}

void GamePlay::coinsWarning() {
    SceneSteps::show(coinsWarningImg, true);
    startRoutine(closeCoinsWarning());
}

sl::Routine GamePlay::closeCoinsWarning() {
    co_await sl::waitRealtime(kCoinsWarningTime);
    SceneSteps::show(coinsWarningImg, false);
}

void GamePlay::doubleReward(sl::Button* button) {
    if (!button) return;
    button->setInteractable(false);
    // Kept so that rewardCoins() can hide the pressed button when the reward arrives.
    doubleCoinBtn = button->gameObject();
    // The lock runs on its own clock: the button opens again after a second whether or not a video
    // came up, so the player can try again.
    startRoutine(enableCoinsBtn(button));
    if (MobileAds::Instance) MobileAds::Instance->Show_RewardVideo("x2Reward_Game");
}

sl::Routine GamePlay::enableCoinsBtn(sl::Button* button) {
    // The button may be destroyed during the wait, so a handle is kept and tested afterwards
    // instead of trusting the raw pointer.
    sl::Handle<sl::Button> kept(button);
    co_await sl::waitRealtime(kDoubleRewardLock);
    if (kept) kept->setInteractable(true);
}

void GamePlay::rewardCoins() {
    // The level's payout again, on top of the one the win paid.
    SceneSteps::setText(coinTxtWin, PlayerProgress::doubledPayoutFor(collectableValue));
    // Takes the coin count, not a payout, and its result is the figure shown in coinsTxt.
    SceneSteps::setText(coinsTxt, progress().creditDoubleReward(collectableValue));
    // A reward with no double-reward press in this level finds no button to withdraw.
    SceneSteps::show(doubleCoinBtn, false);
    // The offer is used: its no-video notice goes with it.
    SceneSteps::show(NotAvailable2x, false);
    SceneSteps::show(coins2x, true);
}

void GamePlay::NotAvilable() { SceneSteps::show(NotAvailable2x, true); }

void GamePlay::showWinRatePanel() { SceneSteps::show(winRatePanel, true); }

// ---- Rating ----

// From this star on (the fourth) the panel offers to rate; before it, a thank-you.
static constexpr int kFirstRatingStar = 3;
// After opening the store page, and after the no-internet notice (real seconds).
static constexpr float kAfterStorePage = 0.2f;
static constexpr float kAfterInternetWarning = 1;

void GamePlay::starClicked(int starNumber) { setStarColors(starNumber); }

void GamePlay::setStarColors(int starNumber) {
    StarRow::paint(stars, dummyColor, starNumber, "GamePlay");
    // Stars count from 0: star 3 shows rateBtn, star 2 shows thankuBtn, and the two swap so that
    // one of them is up.
    const bool rate = starNumber >= kFirstRatingStar;
    SceneSteps::show(rateBtn, rate);
    SceneSteps::show(thankuBtn, !rate);
}

void GamePlay::rateGame() {
    float wait = kAfterInternetWarning;
    if (sl::Network::reachable()) {
        sl::LinkOpener::open(sl::Settings::global().text("links.levelStorePage", ""));
        // Recorded as soon as the page has been asked for; the game doesn't wait to learn whether
        // a rating was given. Offline nothing is recorded.
        progress().recordRated();
        wait = kAfterStorePage;
    } else {
        SceneSteps::show(internetWarningImg, true);
    }
    startRoutine(internetWarning(wait));
}

void GamePlay::thankuClicked() {
    progress().recordRated();
    main();
}

void GamePlay::InHouseAd(std::string Link) {
    if (sl::Network::reachable()) sl::LinkOpener::open(Link);
}

// ---- Fail and respawn ----

void GamePlay::levelFailed() {
    // Runs once per level: OnceFail is set at the end and cleared by start(), so later calls
    // change nothing.
    if (OnceFail) return;
    if (Controls::isSound) SceneSteps::show(failSound, true);
    if (LevelLoading::instance) SceneSteps::show(LevelLoading::instance->startPanel, false);
    if (LevelLoading::instance) LevelLoading::instance->hideSteeringHints();
    SceneSteps::setText(lvlNumberFail, progress().openedLevel(Main::totalLevels));
    SceneSteps::show(failPanel, true);
    // A failure can arrive while the offer is still up, so the respawn panel and its no-video
    // notice are cleared here as well.
    showRespawnWarning();
    if (LevelLoading::instance) LevelLoading::instance->levelProgressionAnalytics(3);
    sl::DebugLog::log("level falil controler ");
    // From here on drivingOn() is false, so an interruption no longer pauses the failed level.
    OnceFail = true;
}

void GamePlay::showRespawnPanel() {
    SceneSteps::show(gamePlay, false);
    SceneSteps::show(respawnPanel, true);
    // timer counts finished steps. The first takes 2 seconds and the next four 1 second each, so
    // the offer lasts 6 seconds of scaled time, not counting interruptions.
    timer = 0;
    isRounine = true;
    if (LevelLoading::instance) LevelLoading::instance->freezePlayer();
    startCountdownStep(kFirstCountdownWait);
    showCountdownSeconds();
}

// Starts one step, or parks it when the device is already interrupted: then only the wait is
// stored, and holdCountdownWhenInterrupted() starts it on return. The pending flag is set first
// because both paths leave a step to finish.
void GamePlay::startCountdownStep(double wait) {
    countdownPending = true;
    if (sl::Application::isInterrupted()) {
        countdownHeld = true;
        countdownLeft = wait;
        return;
    }
    countdownHeld = false;
    // The due time lets an interruption work out how much of the step is left.
    countdownDue = sl::Time::time() + wait;
    respawnRoutine = startRoutine(respawnTimerRoutine(float(wait)));
}

// A phone call during the offer must not fail the level behind the player's back.
void GamePlay::holdCountdownWhenInterrupted(bool interrupted) {
    if (!countdownPending) return;
    // The held flag makes repeated events harmless: a second interruption would otherwise work out
    // the remainder again from a clock that may have moved on.
    if (interrupted && !countdownHeld) {
        countdownHeld = true;
        // A step due at 12.0 and interrupted at 11.4 keeps 0.6 seconds; an overdue one keeps 0
        // rather than a negative wait.
        countdownLeft = std::max(countdownDue - sl::Time::time(), 0.0);
        stopRoutine(respawnRoutine);
    } else if (!interrupted && countdownHeld) {
        // Resumes the same step with its remainder; timer and the seconds on the panel stay as
        // they were.
        startCountdownStep(countdownLeft);
    }
}

// One second of the panel per step still to come; the first step waits two.
void GamePlay::showCountdownSeconds() {
    // With timer at 0 this shows 5, after the first step 4, and after the fifth 0.
    SceneSteps::setText(respawnSecondsTxt, std::max(kLastCountdownStep + 1 - timer, 0));
}

void GamePlay::showRespawnWarning() {
    SceneSteps::show(respawnPanel, false);
    SceneSteps::show(videoNotAvailable, false);
}

// Finishes one step: it waits, fills the image by a fifth, counts the step, then either fails the
// level or starts the next. The fifth step brings timer to 5, which is above 4, and ends the
// offer.
sl::Routine GamePlay::respawnTimerRoutine(float wait) {
    co_await sl::waitSeconds(wait);
    // The wait is over, so an interruption from now on has no step to hold; startCountdownStep()
    // sets the flag again for the next one.
    countdownPending = false;
    if (respawnTimerBtn) respawnTimerBtn->setFillAmount(respawnTimerBtn->fillAmount() + kCountdownStepFill);
    timer = sl::saturatingAdd(timer, 1);
    showCountdownSeconds();
    if (timer > kLastCountdownStep) {
        // Adding 0.2 over and over in float need not land on exactly 1, so the full image is set
        // outright.
        if (respawnTimerBtn) respawnTimerBtn->setFillAmount(1);
        SceneSteps::show(respawnPanel, false);
        levelFailed();
        co_return;
    }
    if (isRounine) startCountdownStep(kCountdownStepWait);
}

// Stops the countdown in each state it can be in: isRounine ends the chain, the pending and held
// flags keep a returning interruption from starting it again, and stopRoutine() ends the wait
// under way.
void GamePlay::respawnClicked() {
    isRounine = false;
    countdownPending = false;
    countdownHeld = false;
    stopRoutine(respawnRoutine);
}

void GamePlay::respawnOnBtn(sl::GameObject* button) {
    playGuiSound();
    if (LevelLoading::instance) LevelLoading::instance->respawnPlayer();
}

void GamePlay::LaterVedioNot() { SceneSteps::show(VedioNotAvailable, false); }

// Swaps the panels back but leaves the countdown alone; stopping that is the job of
// respawnClicked().
void GamePlay::closeRespawnPanel() {
    SceneSteps::show(respawnPanel, false);
    SceneSteps::show(gamePlay, true);
}
