/*
 * Drives the menu's level map from the stored count of played levels. Opening the map shows its
 * panel, turns to the page holding the next level, removes the locks already earned and marks the
 * next level's button. Choosing a level goes through PlayerProgress first, and only an accepted
 * choice hands over to LoadingScreen. The object keeps no state of its own: it works on Main's
 * scene references and reads Main::totalLevels, so Main::start must have counted the levels before
 * the map is opened.
 */
#include "LevelMap.h"

#include <algorithm>
#include <string>

#include "Catalogue.h"
#include "LoadingScreen.h"
#include "Main.h"
#include "MenuSteps.h"
#include "MobileAds.h"
#include "PlayerProgress.h"
#include "SceneSteps.h"
#include "core/DebugLog.h"

namespace {

constexpr int kLevelsPerPage = catalogue::kLevelsPerPage;
constexpr int kLastPage = catalogue::kLevelPages - 1;

// The played count doubles as the zero-based index of the next level, so dividing it by the page
// size gives that level's page. The cap keeps a finished game, whose count is one past the last
// index, on the last page.
int pageFor(int playedLevel) {
    if (playedLevel <= 9) return 0;
    return std::min(playedLevel / kLevelsPerPage, kLastPage);
}

PlayerProgress& progress() { return PlayerProgress::current(); }

}  // namespace

// The members are references bound to Main's own fields, so this object may be a temporary but
// must not outlive the menu.
LevelMap::LevelMap(Main& menu)
    : menu_(menu),
      levelPanel(menu.levelPanel),
      levelImg(menu.levelImg),
      levels(menu.levels),
      levelPanels(menu.levelPanels),
      locks(menu.locks),
      carPanel(menu.carPanel),
      carBack(menu.carBack),
      topbar(menu.topbar) {}

void LevelMap::open() {
    const int totalLevels = Main::totalLevels;
    const int played = progress().playedLevel(totalLevels);
    SceneSteps::show(levelPanel, true);
    activateCurrentLevelPanel(played);
    SceneSteps::restartTween(levelImg.get(), "Main");
    // With every level played there is no next button to mark. Otherwise the count is the index: 3
    // played levels mark levels[3], the fourth button.
    if (played != totalLevels) {
        // A button's first child is its next-level marker.
        sl::GameObject* button = MenuSteps::entry(levels, played, "levels");
        if (button && button->childCount() > 0)
            button->child(0)->setActive(true);
        else if (button)
            sl::DebugLog::error("Main: " + button->path() + " has no next-level marker");
    }
}

void LevelMap::activateCurrentLevelPanel(int playedLevel) {
    // Hiding all the pages first leaves one showing, whichever page the arrows had reached.
    for (auto& page : levelPanels) SceneSteps::show(page, false);
    MenuSteps::setEntryShown(levelPanels, pageFor(playedLevel), "levelPanels", true);
    unlockLevels();
}

// Entry i of locks belongs to level i + 2. With 3 played levels, entries 0 to 2 are hidden, which
// opens levels 2, 3 and 4, the last being the next to play. Locks are only ever hidden here, not
// put back.
void LevelMap::unlockLevels() {
    const int totalLevels = Main::totalLevels;
    const int played = progress().playedLevel(totalLevels);
    for (int i = 0; i < played; ++i) {
        if (i == totalLevels - 1) continue;  // level 1 has no lock, so the last index has none
        if (i >= int(locks.size())) {
            sl::DebugLog::error("Main: locks has no entry " + std::to_string(i) + " (PlayedLevel " +
                                std::to_string(played) + ")");
            // The later indexes would be missing too, so one message is enough.
            break;
        }
        SceneSteps::show(locks[size_t(i)], false);
    }
}

// For both arrows, index is the higher page of the pair: 2 here shows page 2 and hides page 1, and
// previousPanel(2) undoes it.
void LevelMap::nextPanel(int index) {
    MenuSteps::setEntryShown(levelPanels, index, "levelPanels", true);
    MenuSteps::setEntryShown(levelPanels, index - 1, "levelPanels", false);
}

void LevelMap::previousPanel(int index) {
    MenuSteps::setEntryShown(levelPanels, index, "levelPanels", false);
    MenuSteps::setEntryShown(levelPanels, index - 1, "levelPanels", true);
}

void LevelMap::selectLevel(int level) {
    menu_.playGuiSound();
    if (MobileAds::Instance)
        MobileAds::Instance->Show_InterstitialAd();
    else
        sl::DebugLog::error("Main: no ad service for the interstitial");
    if (!progress().chooseLevel(level, Main::totalLevels)) return;  // no such button: the map stays
    LoadingScreen(menu_).begin();
}

void LevelMap::backLevelPanel() {
    menu_.playGuiSound();
    // A delayed deactiveCarPanel still pending would hide the car panel that the next line brings
    // back.
    menu_.cancelInvoke("deactiveCarPanel");
    SceneSteps::show(carPanel, true);
    SceneSteps::show(levelPanel, false);
    SceneSteps::show(carBack, true);
    MenuSteps::setTopBar(topbar, false);
}
