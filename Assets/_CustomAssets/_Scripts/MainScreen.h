#pragma once
// The menu's main screen and what lies over it: the click sound, the settings panel,
// the quit prompt, the outside links with their offline warning, the level dummy
// panel. Main's operations call in here; the references are Main's, which the scene
// configures, seen here under their own names.
#include <string>

#include "core/GameObject.h"
#include "core/Handle.h"

class Main;

class MainScreen {
public:
    explicit MainScreen(Main& menu);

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

private:
    void openLink(const std::string& settingKey);

    Main& menu_;
    sl::Handle<sl::GameObject>& levelDummyPanel;
    sl::Handle<sl::GameObject>& guiSound;
    sl::Handle<sl::GameObject>& quitPanel;
    sl::Handle<sl::GameObject>& quitImg;
    sl::Handle<sl::GameObject>& topbar;
    sl::Handle<sl::GameObject>& controlPanel;
    sl::Handle<sl::GameObject>& controlImg;
    sl::Handle<sl::GameObject>& settingBack;
    sl::Handle<sl::GameObject>& mainBack;
    sl::Handle<sl::GameObject>& internetWarning;
};
