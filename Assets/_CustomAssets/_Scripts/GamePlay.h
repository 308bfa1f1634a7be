#pragma once
// The level scene's controller: the in-level menu and the ways out of the level.
#include <string>

#include "core/AsyncOperation.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Button;
class Text;
}  // namespace sl

class GamePlay : public sl::Component {
    SL_COMPONENT(GamePlay)
public:
    static sl::Handle<GamePlay> instance;
    static int collectableValue;

    void awake() override;
    void start() override;

    void playGuiSound();
    void restart();
    void main();
    void Levelsbtn();
    void nextLevel();
    void stopTime();
    void showWinRatePanel();
    void doubleReward(sl::Button* button);
    sl::Routine enableCoinsBtn(sl::Button* button);
    void rewardCoins();
    void InHouseAd(std::string Link);

private:
    void silenceWinSound();

    sl::Handle<sl::GameObject> guiSound;
    sl::Handle<sl::GameObject> winSound;
    sl::Handle<sl::GameObject> dummyPanel;
    sl::Handle<sl::GameObject> loadingPanel;
    sl::Handle<sl::GameObject> winRatePanel;
    sl::Handle<sl::Text> coinTxtWin;
    sl::Handle<sl::Text> coinsTxt;
    sl::Handle<sl::GameObject> coins2x;

    sl::Handle<sl::GameObject> doubleCoinBtn;
    bool OnceFail = false;
    sl::AsyncOperation sync;
};
