#pragma once
// The level scene's controller: the coin counter, the in-level menu, the win panel's
// actions, the respawn offer and the fail panel, and the ways out of the level.
#include <string>
#include <vector>

#include "core/AsyncOperation.h"
#include "core/Connection.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class AudioSource;
class Button;
class CarController;
class Image;
class Text;
}  // namespace sl

class GamePlay : public sl::Component {
    SL_COMPONENT(GamePlay)
public:
    static sl::Handle<GamePlay> instance;
    // Coins picked up in this load of the level scene.
    static int collectableValue;
    // What they pay at a win, in coins.
    static int coinPayout();

    void awake() override;
    void start() override;
    // While enabled it listens for the application's interruptions.
    void onEnable() override;
    void onDisable() override;

    // The pause panel is up: paused by its button, the back key or an interruption.
    bool isPaused() const;
    // The level is being driven: the driving controls are the player's.
    bool drivingOn() const;
    // The start sequence has shown the driving overlay: a level handed over while the
    // application is interrupted starts paused.
    void drivingHandedOver();

    // In-level menu.
    void playGuiSound();
    void pause();
    void resume();
    void restart();
    void main();
    void Levelsbtn();
    void openControls();
    void closeControls();
    void stopTime();
    void setControlsOpacity();
    // Undoes the dimming: the controls' own alpha again, and dimming can be switched on anew.
    void brightenControls();
    sl::Routine internetWarning(float wait);

    // Coins.
    void setCollectableValue();

    // Win panel.
    void nextLevel();
    void SkipLevel();
    void coinsWarning();
    sl::Routine closeCoinsWarning();
    void doubleReward(sl::Button* button);
    sl::Routine enableCoinsBtn(sl::Button* button);
    void rewardCoins();
    void NotAvilable();
    void showWinRatePanel();
    void InHouseAd(std::string Link);

    // Rating, after the last level.
    void starClicked(int starNumber);
    void setStarColors(int starNumber);
    void rateGame();
    void thankuClicked();

    // Fail and respawn.
    void levelFailed();
    void showRespawnPanel();
    void showRespawnWarning();
    sl::Routine respawnTimerRoutine(float wait);
    void respawnClicked();
    void respawnOnBtn(sl::GameObject* button);
    void LaterVedioNot();
    // For the respawn panel's buttons: back to driving once the vehicle is placed.
    void closeRespawnPanel();

    // Scene-configured.
    sl::Handle<sl::AudioSource> guiSound;
    sl::Handle<sl::AudioSource> coinSound;
    std::string coinClip;
    sl::Handle<sl::Text> collectableTxt;
    sl::Handle<sl::GameObject> gamePlay;
    sl::Handle<sl::GameObject> pausePanel;
    sl::Handle<sl::GameObject> pauseImg;
    std::vector<sl::Handle<sl::GameObject>> pauseBtns;
    sl::Handle<sl::Text> lvlNumberPause;
    sl::Handle<sl::GameObject> controlPanel;
    sl::Handle<sl::GameObject> controlImg;
    std::vector<sl::Handle<sl::Image>> controlBtns;
    // The control panel's dimming switch (optional): the one shown changes it.
    sl::Handle<sl::GameObject> dimOn;
    sl::Handle<sl::GameObject> dimOff;
    sl::Handle<sl::GameObject> winSound;
    sl::Handle<sl::GameObject> dummyPanel;
    sl::Handle<sl::GameObject> loadingPanel;
    sl::Handle<sl::GameObject> winRatePanel;
    sl::Handle<sl::GameObject> rateBtn;
    sl::Handle<sl::GameObject> thankuBtn;
    sl::Handle<sl::GameObject> dummyColor;
    std::vector<sl::Handle<sl::GameObject>> stars;
    sl::Handle<sl::GameObject> internetWarningImg;
    sl::Handle<sl::GameObject> coinsWarningImg;
    sl::Handle<sl::Text> coinTxtWin;
    sl::Handle<sl::Text> coinsTxt;
    sl::Handle<sl::GameObject> coins2x;
    sl::Handle<sl::GameObject> NotAvailable2x;
    sl::Handle<sl::GameObject> respawnPanel;
    sl::Handle<sl::Image> respawnTimerBtn;
    // The countdown's seconds left, beside its fill (optional).
    sl::Handle<sl::Text> respawnSecondsTxt;
    sl::Handle<sl::GameObject> failPanel;
    sl::Handle<sl::GameObject> failSound;
    sl::Handle<sl::Text> lvlNumberFail;
    sl::Handle<sl::GameObject> videoNotAvailable;
    sl::Handle<sl::GameObject> VedioNotAvailable;

private:
    void silenceWinSound();
    void reloadLevelScene();
    // The player's vehicle, through the vehicle package.
    void toggleVehicleEngine();
    void setVehicleDrag(float drag);
    // An interruption pauses the level as the pause button would, while that button
    // is the player's to press.
    void pauseWhenInterrupted(bool interrupted);
    void showCountdownSeconds();
    void showDimSwitch();
    // The respawn countdown stands still while the app is away: its pending step is
    // taken off with the wait it had left and started again with that wait on return.
    void startCountdownStep(double wait);
    void holdCountdownWhenInterrupted(bool interrupted);

    sl::Handle<sl::CarController> carController;
    sl::Handle<sl::GameObject> doubleCoinBtn;
    int timer = 0;
    bool isRounine = false;
    sl::RoutineHandle respawnRoutine;
    bool countdownPending = false;  // a step of the newest chain waits (or is held)
    bool countdownHeld = false;
    double countdownDue = 0;  // scaled time the pending step is due
    double countdownLeft = 0;  // its wait left while held
    bool isControlsSet = false;
    std::vector<float> brightAlphas;  // the controls' alpha before dimming, in list order
    bool OnceFail = false;
    sl::AsyncOperation sync;
    sl::Connection interruptionHook;
};
