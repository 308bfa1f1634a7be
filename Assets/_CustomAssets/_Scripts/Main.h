#pragma once
// The menu scene's controller: its screens, the level map and the loading wait
// that leads into the level scene.
#include <vector>

#include "core/AsyncOperation.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Text;
}

class Main : public sl::Component {
    SL_COMPONENT(Main)
public:
    static bool isMainOnce;
    static int totalLevels;
    static sl::Handle<Main> instance;

    void awake() override;
    void start() override;

    void playGuiSound();
    void selectLevel(int _level);
    sl::Routine loading();
    void callLoading();
    void rewardCoins(int reward);
    void rewardCoinsStore();

private:
    sl::Handle<sl::GameObject> mainPanel;
    sl::Handle<sl::GameObject> loadingPanel;
    sl::Handle<sl::GameObject> topbar;
    sl::Handle<sl::GameObject> guiSound;
    std::vector<sl::Handle<sl::GameObject>> levels;
    sl::Handle<sl::Text> coinTxt;

    int loadingTime = 0;
    sl::AsyncOperation async;
};
