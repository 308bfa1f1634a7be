#pragma once
// The level scene's controller: the in-level menu and the ways out of the level.
#include "core/AsyncOperation.h"
#include "core/Handle.h"
#include "core/Reflect.h"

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

private:
    void silenceWinSound();

    sl::Handle<sl::GameObject> guiSound;
    sl::Handle<sl::GameObject> winSound;
    sl::Handle<sl::GameObject> dummyPanel;
    sl::Handle<sl::GameObject> loadingPanel;
    sl::Handle<sl::GameObject> winRatePanel;

    bool OnceFail = false;
    sl::AsyncOperation sync;
};
