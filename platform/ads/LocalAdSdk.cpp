/*
 * Plays a pretend ad by keeping real-time deadlines, with -1 for none pending. Requests set them,
 * and tick(), run in the frame's input phase, clears each one that has passed before emitting its
 * signals. Showing a video uses up ready_, so another load must finish before the next show.
 */
#include "ads/LocalAdSdk.h"

#include <algorithm>

#include "ads/AdVideoScreen.h"
#include "core/Engine.h"

namespace sl {

LocalAdSdk::LocalAdSdk(Engine& engine) : engine_(engine) {
    hook_ = engine_.phase(FramePhase::Input).connect([this](double) { tick(); });
}

LocalAdSdk::~LocalAdSdk() = default;  // the hook ends with it, even after its engine

double LocalAdSdk::now() const { return engine_.clock().realtime(); }

double LocalAdSdk::secondsLeft() const { return videoShowing() ? std::max(0.0, endsAt_ - now()) : 0.0; }

void LocalAdSdk::onInit(const std::string&, const std::vector<std::string>&) {
    initAt_ = now() + initSeconds;
    // Initialising also loads the first video: called at 10.0, it completes at 10.5 and the video
    // is ready at 11.0.
    readyAt_ = now() + loadSeconds;
}

void LocalAdSdk::onLoadRewardedVideo() {
    // A repeated request neither postpones a pending load nor reloads a ready video.
    if (!ready_ && readyAt_ < 0) readyAt_ = now() + loadSeconds;
}

void LocalAdSdk::onShowRewardedVideo(const std::string& placement) {
    if (videoShowing()) {
        rewardedVideoShowFailed.emit();
        return;
    }
    if (!ready_) {
        rewardedVideoUnavailable.emit();
        return;
    }
    ready_ = false;
    placement_ = placement.empty() ? "DefaultRewardedVideo" : placement;
    endsAt_ = now() + videoSeconds;
    showScreen(true);
    rewardedVideoOpened.emit();
    const ImpressionRecord record{"LocalAds", "rewarded_video", placement_, 0.0};
    impressionDataReady.emit(&record);
}

void LocalAdSdk::closeVideo() {
    if (!videoShowing()) return;
    // Cleared before the signal, so listeners see no video showing and tick() cannot grant the
    // reward later.
    endsAt_ = -1;
    showScreen(false);
    rewardedVideoClosed.emit();
}

void LocalAdSdk::showScreen(bool on) {
    if (!screen_) {
        if (!on) return;
        screen_ = &AdVideoScreen::build(engine_, *this);
    }
    if (on)
        screen_->show();
    else
        screen_->hide();
}

void LocalAdSdk::tick() {
    const double t = now();
    if (initAt_ >= 0 && t >= initAt_) {
        initAt_ = -1;
        initializationCompleted.emit();
    }
    if (readyAt_ >= 0 && t >= readyAt_) {
        readyAt_ = -1;
        // Set before the signal, so a listener can show the video at once.
        ready_ = true;
        rewardedVideoAvailable.emit();
    }
    if (videoShowing() && t >= endsAt_) {
        endsAt_ = -1;
        showScreen(false);
        rewardedVideoRewarded.emit();
        rewardedVideoClosed.emit();
    }
}

}  // namespace sl
