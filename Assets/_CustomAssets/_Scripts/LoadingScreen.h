#pragma once
// The menu's loading screen on the way into a level: it covers the menu, and the level
// scene, loaded behind it with its activation held, replaces the menu once the wait's
// rounds are done and it has loaded. Main's operations call in here; the references
// and the wait's state are Main's, seen here under their own names.
#include "core/AsyncOperation.h"
#include "core/GameObject.h"
#include "core/Handle.h"
#include "core/Routine.h"

class Main;

class LoadingScreen {
public:
    explicit LoadingScreen(Main& menu);

    // One round of the wait: a scaled second, then the next round or the level.
    static sl::Routine round(Main& menu);
    void callLoading();
    // Shows the screen and starts the wait and the level scene's load.
    void begin();

private:
    void afterRound();

    Main& menu_;
    sl::Handle<sl::GameObject>& loadingPanel;
    sl::Handle<sl::GameObject>& topbar;
    int& loadingTime;
    sl::AsyncOperation& async;
};
