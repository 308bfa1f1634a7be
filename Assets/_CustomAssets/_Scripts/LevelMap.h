#pragma once
// The menu's level map: the page of the next level to play, its marker, the locks of
// the levels not reached yet, the page arrows and the choice of a level. Main's
// operations call in here; the references are Main's, which the scene configures,
// seen here under their own names.
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"

class Main;

class LevelMap {
public:
    explicit LevelMap(Main& menu);

    // Shown over the showroom, on the page of the next level, with its marker.
    void open();
    void activateCurrentLevelPanel(int playedLevel);
    void unlockLevels();
    void nextPanel(int index);
    void previousPanel(int index);
    void selectLevel(int level);
    void backLevelPanel();

private:
    Main& menu_;
    sl::Handle<sl::GameObject>& levelPanel;
    sl::Handle<sl::GameObject>& levelImg;
    std::vector<sl::Handle<sl::GameObject>>& levels;
    std::vector<sl::Handle<sl::GameObject>>& levelPanels;
    std::vector<sl::Handle<sl::GameObject>>& locks;
    sl::Handle<sl::GameObject>& carPanel;
    sl::Handle<sl::GameObject>& carBack;
    sl::Handle<sl::GameObject>& topbar;
};
