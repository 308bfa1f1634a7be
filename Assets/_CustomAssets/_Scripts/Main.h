#pragma once
// The menu scene's controller: its screens and their back controls, the vehicle
// showroom, the level map, the store panel with its coin reward, the rate panel and
// the loading wait that leads into the level scene. Operations without a caller in
// code are bound to buttons by the scene. The scene configures every reference here;
// each operation runs on its screen (MainScreen, Showroom, LevelMap, StorePanel,
// RatePanel, LoadingScreen), which sees the references it uses.
#include <string>
#include <vector>

#include "core/AsyncOperation.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Button;
class Image;
class Text;
}  // namespace sl

class Main : public sl::Component {
    SL_COMPONENT(Main)
public:
    static bool isMainOnce;
    // Taken from levels.size() in start(); 0 until then.
    static int totalLevels;
    static sl::Handle<Main> instance;

    void awake() override;
    void start() override;

    // Screens and navigation.
    void play();
    void backCarPanel();
    void deactiveCarPanel();
    void closeLevelDummyPanel();
    void playGuiSound();
    void quitGame();
    void quit();
    void quitNo();
    void controls();
    void closeControl();
    void rateUs();
    void moreGames();
    void privacyPolicy();
    void closeInternetWarning();
    // Counts in loadingTime and starts itself anew until its rounds are used up.
    sl::Routine loading();
    void callLoading();

    // Vehicle showroom.
    void FristCarSet();
    void activateCurrentCar();
    void unlockCar();
    void showPrice();
    // The bars of the vehicle on display, from its handling in the catalogue.
    void showHandling();
    int _price();
    void nextCar();
    void previousCar();
    void Next();
    void Back();
    void Next(bool next);
    void purchaseCar();
    void selectCar();

    // Level map.
    void activateCurrentLevelPanel(int playedLevel);
    void unlockLevels();
    void nextPanel(int index);
    void previousPanel(int index);
    void selectLevel(int _level);
    void backLevelPanel();

    // Store panel and rewards.
    void showStore();
    void closeStore();
    void reward100Coins();
    void showStoreWarning();
    void closeStoreWarning();
    void enableVideoBtn();
    // Adds to the stored balance and updates the text with it.
    void rewardCoins(int reward);
    void rewardCoinsStore();

    // Rate panel.
    void setRateButton();
    void showRatePanel();
    void enableCloseBtn();
    void starClicked(int starNumber);
    // A negative number clears the choice and hides both answer buttons.
    void setStarColors(int starNumber);
    void rateClicked();
    void thankuClicked();
    void closeRatePanel();

private:
    friend class LevelMap;
    friend class LoadingScreen;
    friend class MainScreen;
    friend class RatePanel;
    friend class Showroom;
    friend class StorePanel;

    void reportMissingReferences() const;

    sl::Handle<sl::GameObject> mainPanel;
    sl::Handle<sl::GameObject> levelPanel;
    sl::Handle<sl::GameObject> carPanel;
    sl::Handle<sl::GameObject> loadingPanel;
    sl::Handle<sl::GameObject> levelImg;
    sl::Handle<sl::GameObject> quitPanel;
    sl::Handle<sl::GameObject> quitImg;
    sl::Handle<sl::GameObject> mainBack;
    sl::Handle<sl::GameObject> carBack;
    sl::Handle<sl::GameObject> LevelBack;
    sl::Handle<sl::GameObject> settingBack;
    sl::Handle<sl::GameObject> purchaseBtn;
    sl::Handle<sl::GameObject> selectBtn;
    sl::Handle<sl::GameObject> controlPanel;
    sl::Handle<sl::GameObject> controlImg;
    sl::Handle<sl::GameObject> guiSound;
    sl::Handle<sl::GameObject> internetWarning;
    sl::Handle<sl::GameObject> levelDummyPanel;
    sl::Handle<sl::GameObject> rateMain;
    sl::Handle<sl::GameObject> rateDummy;
    sl::Handle<sl::GameObject> carPriceBtn;
    sl::Handle<sl::GameObject> topbar;
    std::vector<sl::Handle<sl::GameObject>> locks;
    std::vector<sl::Handle<sl::GameObject>> cars;
    std::vector<sl::Handle<sl::GameObject>> levels;
    std::vector<sl::Handle<sl::GameObject>> levelPanels;
    sl::Handle<sl::Text> coinTxt;
    sl::Handle<sl::Text> carPriceTxt;
    sl::Handle<sl::Text> carNameText;
    // Optional: the shown vehicle's speed, acceleration and grip as horizontal fills.
    sl::Handle<sl::Image> speedBar;
    sl::Handle<sl::Image> accelerationBar;
    sl::Handle<sl::Image> gripBar;
    int carIndex = 0;
    sl::Handle<sl::Button> BackBtn;
    sl::Handle<sl::Button> nextBtn;
    int loadingTime = 0;
    sl::AsyncOperation async;
    sl::Handle<sl::GameObject> ratePanel;
    sl::Handle<sl::GameObject> rateImg;
    sl::Handle<sl::GameObject> dummyColor;
    sl::Handle<sl::GameObject> rateBtn;
    sl::Handle<sl::GameObject> thankuBtn;
    sl::Handle<sl::GameObject> warning;
    sl::Handle<sl::GameObject> closeBtn;
    std::vector<sl::Handle<sl::GameObject>> stars;
    sl::Handle<sl::GameObject> storePanel;
    sl::Handle<sl::GameObject> storeBack;
    sl::Handle<sl::GameObject> storeImg;
    sl::Handle<sl::GameObject> storeBtn;
    sl::Handle<sl::GameObject> storeWarning;
    // Optional: over the store panel when a purchase fell short, how many coins it lacks.
    sl::Handle<sl::Text> coinsNeededTxt;
    // False from a click on the free-coins button until the next one is accepted.
    bool clickCoin = true;
};
