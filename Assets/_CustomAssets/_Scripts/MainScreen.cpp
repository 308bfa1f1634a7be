/*
 * Opens and closes the panels that lie over the menu's main screen by switching scene objects on
 * and off, and leads to the outside pages. Opening and closing operations mirror each other: the
 * quit prompt swaps places with the top bar, and the settings panel swaps the main back control
 * for its own. The link operations share one path, openLink, and differ just in the settings key
 * they pass.
 */
#include "MainScreen.h"

#include "Controls.h"
#include "Main.h"
#include "SceneSteps.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "device/LinkOpener.h"
#include "device/Network.h"

namespace {

constexpr float kInternetWarningTime = 2;

const char* const kStorePageSetting = "links.storePage";
const char* const kDeveloperPageSetting = "links.developerPage";
const char* const kPrivacyPolicySetting = "links.privacyPolicy";

}  // namespace

// The members refer to Main's own handles rather than copies, so a handle set later is still seen
// here. This object must not outlive the Main it was built from.
MainScreen::MainScreen(Main& menu)
    : menu_(menu),
      levelDummyPanel(menu.levelDummyPanel),
      guiSound(menu.guiSound),
      quitPanel(menu.quitPanel),
      quitImg(menu.quitImg),
      topbar(menu.topbar),
      controlPanel(menu.controlPanel),
      controlImg(menu.controlImg),
      settingBack(menu.settingBack),
      mainBack(menu.mainBack),
      internetWarning(menu.internetWarning) {}

void MainScreen::closeLevelDummyPanel() { SceneSteps::show(levelDummyPanel, false); }

void MainScreen::playGuiSound() {
    // With effects off or no sound object set, the click is skipped without a log line.
    if (!Controls::isFX || !guiSound) return;
    if (auto* source = guiSound->getComponent<sl::AudioSource>())
        source->play();
    else
        sl::DebugLog::error("Main: " + guiSound->path() + " has no audio source");
}

void MainScreen::quitGame() {
    playGuiSound();
    SceneSteps::show(quitPanel, true);
    SceneSteps::show(topbar, false);
    SceneSteps::restartTween(quitImg.get(), "Main");
}

void MainScreen::quit() {
    playGuiSound();
    sl::Application::quit();
}

void MainScreen::quitNo() {
    playGuiSound();
    SceneSteps::show(quitPanel, false);
    SceneSteps::show(topbar, true);
}

void MainScreen::controls() {
    playGuiSound();
    SceneSteps::show(controlPanel, true);
    SceneSteps::restartTween(controlImg.get(), "Main");
    SceneSteps::show(settingBack, true);
    SceneSteps::show(mainBack, false);
}

void MainScreen::closeControl() {
    playGuiSound();
    SceneSteps::show(controlPanel, false);
    SceneSteps::show(settingBack, false);
    SceneSteps::show(mainBack, true);
}

void MainScreen::rateUs() { openLink(kStorePageSetting); }
void MainScreen::moreGames() { openLink(kDeveloperPageSetting); }
void MainScreen::privacyPolicy() { openLink(kPrivacyPolicySetting); }

void MainScreen::openLink(const std::string& settingKey) {
    playGuiSound();
    if (sl::Network::reachable()) {
        sl::LinkOpener::open(sl::Settings::global().text(settingKey, ""));
        return;
    }
    SceneSteps::show(internetWarning, true);
    SceneSteps::restartTween(internetWarning.get(), "Main");
    // Main is asked by operation name to take the warning down, so this string must stay in step
    // with the name of Main's operation.
    menu_.invoke("closeInternetWarning", kInternetWarningTime);
}

void MainScreen::closeInternetWarning() { SceneSteps::show(internetWarning, false); }
