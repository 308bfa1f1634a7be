/*
 * Covers the menu while the level scene loads and holds that scene back for a minimum wait. Each
 * one-second round either starts the next or, once the count is reached, allows activation. The
 * count and the load handle live in Main, so they survive the temporary LoadingScreen objects that
 * work on them.
 */
#include "LoadingScreen.h"

#include "Main.h"
#include "SceneSteps.h"
#include "core/SceneManager.h"

namespace {

// The loading wait runs this many one-second rounds after the first.
constexpr int kLoadingRounds = 4;

}  // namespace

LoadingScreen::LoadingScreen(Main& menu)
    : menu_(menu),
      loadingPanel(menu.loadingPanel),
      topbar(menu.topbar),
      loadingTime(menu.loadingTime),
      async(menu.async) {}

// Static and given Main itself: the routine resumes after the LoadingScreen that started it is
// gone.
sl::Routine LoadingScreen::round(Main& menu) {
    co_await sl::waitSeconds(1);
    LoadingScreen(menu).afterRound();
}

void LoadingScreen::afterRound() {
    // From a count of 0, four rounds raise it to 4 and the fifth releases the scene, about five
    // scaled seconds in all.
    if (loadingTime < kLoadingRounds) {
        ++loadingTime;
        menu_.startRoutine(menu_.loading());
    } else {
        async.setAllowSceneActivation(true);
    }
}

void LoadingScreen::callLoading() {
    loadingTime = 0;
    menu_.startRoutine(menu_.loading());
}

void LoadingScreen::begin() {
    SceneSteps::show(loadingPanel, true);
    SceneSteps::show(topbar, false);
    // The routine waits a second before it can touch async, which is assigned just below.
    menu_.startRoutine(menu_.loading());
    async = sl::SceneManager::loadSceneAsync("GamePlay");
    async.setAllowSceneActivation(false);
}
