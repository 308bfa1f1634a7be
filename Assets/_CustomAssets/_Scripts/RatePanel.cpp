/*
 * Runs the rate panel entirely through references into Main, so the object holds no state of its
 * own. Opening it clears the star choice, picking a star decides which of two buttons shows, and
 * each button ends in closeRatePanel: the rate button after a delay, the thank-you button at once.
 * Closing reads the rated flag again, which keeps the main screen's button in step with the saved
 * progress.
 */
#include "RatePanel.h"

#include "Main.h"
#include "PlayerProgress.h"
#include "SceneSteps.h"
#include "StarRow.h"
#include "core/DebugLog.h"
#include "review/ReviewManager.h"
#include "ui/Button.h"

namespace {

// From this star number on the rate button replaces the thank-you button.
constexpr int kFirstRatingStar = 3;
constexpr float kRatePanelCloseDelay = 1.5f;

}  // namespace

RatePanel::RatePanel(Main& menu)
    : menu_(menu),
      rateMain(menu.rateMain),
      rateDummy(menu.rateDummy),
      ratePanel(menu.ratePanel),
      rateImg(menu.rateImg),
      closeBtn(menu.closeBtn),
      stars(menu.stars),
      dummyColor(menu.dummyColor),
      rateBtn(menu.rateBtn),
      thankuBtn(menu.thankuBtn),
      warning(menu.warning) {}

void RatePanel::setRateButton() {
    if (PlayerProgress::current().rated()) {
        SceneSteps::show(rateMain, false);
        SceneSteps::show(rateDummy, true);
    } else {
        SceneSteps::show(rateMain, true);
        SceneSteps::show(rateDummy, false);
    }
}

void RatePanel::showRatePanel() {
    SceneSteps::show(ratePanel, true);
    SceneSteps::restartTween(rateImg.get(), "Main");
    SceneSteps::show(closeBtn, true);
    SceneSteps::restartTween(closeBtn.get(), "Main");
    setStarColors(-1);
}

// An empty reference is passed over silently, while an object without a button component is
// logged.
void RatePanel::enableCloseBtn() {
    if (!closeBtn) return;
    if (auto* button = closeBtn->getComponent<sl::Button>())
        button->setInteractable(true);
    else
        sl::DebugLog::error("Main: " + closeBtn->path() + " has no button");
}

// A negative number means no star is chosen, so neither button shows. Star 2 gives the thank-you
// button, star 3 the rate button.
void RatePanel::setStarColors(int starNumber) {
    StarRow::paint(stars, dummyColor, starNumber, "Main");
    if (starNumber < 0) {
        SceneSteps::show(rateBtn, false);
        SceneSteps::show(thankuBtn, false);
        return;
    }
    if (starNumber < kFirstRatingStar) {
        SceneSteps::show(rateBtn, false);
        SceneSteps::show(thankuBtn, true);
    } else {
        SceneSteps::show(rateBtn, true);
        SceneSteps::show(thankuBtn, false);
    }
}

void RatePanel::rateClicked() {
    // Not recorded as rated: the in-app review keeps the rate button available.
    sl::ReviewManager::instance().requestReviewFlow([] {}, [] {
        sl::ReviewManager::instance().launchReviewFlow([] {}, [] {});
    });
    // The close does not wait for the review flow. It is bound by name, so the string must match
    // an operation of Main.
    menu_.invoke("closeRatePanel", kRatePanelCloseDelay);
}

void RatePanel::thankuClicked() {
    // Recorded before closing, because closeRatePanel reads the flag to swap the main screen's
    // button.
    PlayerProgress::current().recordRated();
    closeRatePanel();
}

void RatePanel::closeRatePanel() {
    if (SceneSteps::showing(warning)) warning->setActive(false);
    setRateButton();
    SceneSteps::show(ratePanel, false);
}
