/*
 * Passes the game's ad requests to the SDK and turns the SDK's signals into effects in the game.
 * awake claims the single instance and connects the initialisation and impression signals; start
 * initialises the SDK and connects the rewarded-video ones. A named rewarded video runs from
 * Show_RewardVideo, which keeps the name in _name, through the opened event, which halts time and
 * sound, to the rewarded event, which pays by that name. The closed or failed event sets time and
 * sound going again.
 */
#include "MobileAds.h"

#include "GamePlay.h"
#include "Main.h"
#include "PlayerProgress.h"
#include "ads/AdSdk.h"
#include "audio/AudioMixer.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "core/Time.h"
#include "core/World.h"
#include "sdkanalytics/SdkAnalytics.h"

SL_REGISTER_COMPONENT(MobileAds)

sl::Handle<MobileAds> MobileAds::Instance;

void MobileAds::reflect(sl::ClassBuilder<MobileAds>& c) {
    // Show_RewardVideo is overloaded, so its two entries below need a static_cast to say which
    // member is meant.
    c.field("AppKey", &MobileAds::AppKey)
        .state("_name", &MobileAds::_name)
        .staticField("Instance", &MobileAds::Instance)
        .op("CreateAndLoad_Banner", &MobileAds::CreateAndLoad_Banner)
        .op("Show_InterstitialAd", &MobileAds::Show_InterstitialAd)
        .op("Show_RewardVideo", static_cast<void (MobileAds::*)(std::string)>(&MobileAds::Show_RewardVideo))
        .op("Show_RewardVideo", static_cast<void (MobileAds::*)()>(&MobileAds::Show_RewardVideo))
        .op("LoadRewardVideo", &MobileAds::LoadRewardVideo)
        .op("RewardedVideoOnAdOpenedEvent", &MobileAds::RewardedVideoOnAdOpenedEvent)
        .op("RewardedVideoOnAdRewardedEvent", &MobileAds::RewardedVideoOnAdRewardedEvent)
        .op("RewardedVideoOnAdClosedEvent", &MobileAds::RewardedVideoOnAdClosedEvent)
        .op("RewardedVideoOnAdShowFailedEvent", &MobileAds::RewardedVideoOnAdShowFailedEvent)
        .op("RewardedVideoOnAdUnavailable", &MobileAds::RewardedVideoOnAdUnavailable)
        .op("RewardedVideoOnAdAvailable", &MobileAds::RewardedVideoOnAdAvailable)
        .op("RewardedVideoOnAdClickedEvent", &MobileAds::RewardedVideoOnAdClickedEvent);
}

namespace {

// Reward names. Whoever asks for the video must pass exactly one of these strings, since
// RewardedVideoOnAdRewardedEvent compares against them to decide who is paid.
const char* const kDoubleReward = "x2Reward_Game";
const char* const kMenuCoins = "100Coins_Menu";
// The ad units the SDK is initialised with: banner, interstitial, rewarded video.
const std::vector<std::string> kAdUnits = {"BANNER", "INTERSTITIAL", "REWARDED_VIDEO"};

bool adsRemoved() { return PlayerProgress::current().adsRemoved(); }
sl::AdSdk& sdk() { return sl::AdSdk::current(); }

}  // namespace

template <class... Args, class F>
void MobileAds::subscribe(sl::Signal<Args...>& signal, F handler) {
    // Keeps the connection so that onDestroy can drop them all together. The handlers capture
    // this, so they must not run once the component is gone.
    subscriptions_.push_back(signal.connect(handler));
}

void MobileAds::awake() {
    // A second copy destroys its own object and returns before it claims Instance or subscribes,
    // so one signal is not handled twice.
    if (Instance && Instance.get() != this) {
        sl::World::destroy(*gameObject());
        return;
    }
    Instance = this;
    sl::DebugLog::log("ADS initialized");
    sl::World::makePersistent(*gameObject());
    subscribe(sdk().initializationCompleted, [this] { SDKInitializer(); });
    subscribe(sdk().impressionDataReady, [this](const sl::ImpressionRecord* r) { ImpressionSuccessEvent(r); });
}

void MobileAds::start() {
    PlayerProgress::current().removeAds();
    sdk().validateIntegration();
    sdk().setMetaData("do_not_sell", "false");
    sdk().setMetaData("is_child_directed", "false");
    // The key is a setting unless the scene gives one.
    const std::string key = AppKey.empty() ? sl::Settings::global().text("ads.appKey", "") : AppKey;
    sdk().init(key, kAdUnits);
    InitReward();
    if (adsRemoved()) return;
}

void MobileAds::onDestroy() {
    subscriptions_.clear();
}

void MobileAds::SDKInitializer() { sl::DebugLog::log("SDK is initialized"); }

void MobileAds::InitReward() {
    subscribe(sdk().rewardedVideoOpened, [this] { RewardedVideoOnAdOpenedEvent(); });
    subscribe(sdk().rewardedVideoRewarded, [this] { RewardedVideoOnAdRewardedEvent(); });
    subscribe(sdk().rewardedVideoClosed, [this] { RewardedVideoOnAdClosedEvent(); });
    subscribe(sdk().rewardedVideoShowFailed, [this] { RewardedVideoOnAdShowFailedEvent(); });
    subscribe(sdk().rewardedVideoUnavailable, [this] { RewardedVideoOnAdUnavailable(); });
    subscribe(sdk().rewardedVideoAvailable, [this] { RewardedVideoOnAdAvailable(); });
    subscribe(sdk().rewardedVideoClicked, [this] { RewardedVideoOnAdClickedEvent(); });
}

void MobileAds::CreateAndLoad_Banner() {
    sl::DebugLog::log("SHOW BANNER");
    // With ads removed, a request for a banner becomes an order to take down one that may already
    // be up.
    if (adsRemoved())
        sdk().destroyBanner();
    else
        sdk().loadBanner(sl::BannerPosition::Top);
}

void MobileAds::Show_InterstitialAd() { sl::DebugLog::log("SHOW INTERSTITIAL"); }

void MobileAds::Show_RewardVideo(std::string name) {
    sl::DebugLog::log("SHOW REWARD");
    _name = name;
    // With ads removed, the two named rewards can still show a video; a request under another name
    // is remembered in _name but shows nothing.
    if (!adsRemoved() || name == kDoubleReward || name == kMenuCoins) sdk().showRewardedVideo(name);
}

void MobileAds::Show_RewardVideo() {
    sl::DebugLog::log("SHOW REWARD");
    if (!adsRemoved()) sdk().showRewardedVideo();
}

void MobileAds::LoadRewardVideo() { sdk().loadRewardedVideo(); }

void MobileAds::RewardedVideoOnAdOpenedEvent() {
    // The game stands still and silent under the video. Both handlers that can end it, closed and
    // show failed, have to set these values back to 1, or the game would stay frozen.
    sl::Time::setTimeScale(0);
    sl::AudioMixer::setMasterVolume(0);
    sl::DebugLog::log("Rewarded ad opened");
}

void MobileAds::RewardedVideoOnAdRewardedEvent() {
    sl::DebugLog::log("Received reward");
    // The payee is looked up when the reward arrives, not when the video was asked for, because
    // this component outlives the scenes. If the level or menu has gone by then, the reward is
    // logged and dropped.
    if (_name == kDoubleReward) {
        if (auto* level = sl::World::findFirst<GamePlay>())
            level->rewardCoins();
        else
            sl::DebugLog::warning("a double reward arrived with no level loaded; nothing is paid");
    }
    if (_name == kMenuCoins) {
        if (auto* menu = sl::World::findFirst<Main>())
            menu->rewardCoins(PlayerProgress::kVideoReward);
        else
            sl::DebugLog::warning("a coin reward arrived with no menu loaded; nothing is paid");
    }
    LoadRewardVideo();
}

void MobileAds::RewardedVideoOnAdClosedEvent() {
    sl::Time::setTimeScale(1);
    sl::AudioMixer::setMasterVolume(1);
    LoadRewardVideo();
}

void MobileAds::RewardedVideoOnAdShowFailedEvent() {
    sl::Time::setTimeScale(1);
    sl::AudioMixer::setMasterVolume(1);
    sl::DebugLog::log("Failed to show reward video");
    // A failed show asks for the next video just as a closed one does, so later requests do not
    // depend on this one having worked.
    LoadRewardVideo();
}

void MobileAds::RewardedVideoOnAdUnavailable() {
    sl::DebugLog::log("Rewarded is unavaible");
    LoadRewardVideo();
}

void MobileAds::RewardedVideoOnAdAvailable() {}
void MobileAds::RewardedVideoOnAdClickedEvent() {}

void MobileAds::ImpressionSuccessEvent(const sl::ImpressionRecord* record) {
    // An impression without revenue has no value to report, so neither event is sent. A revenue of
    // zero is still present and is reported.
    if (!record || !record->revenue) return;
    const sl::AnalyticsParams params = {
        {"ad_platform", std::string("ironSource")}, {"ad_source", record->adNetwork},
        {"ad_unit_name", record->adUnit},           {"ad_format", record->instanceName},
        {"currency", std::string("USD")},           {"value", *record->revenue},
    };
    // The same parameters go out under two event names, so a revenue total taken over both would
    // count each impression twice.
    sl::SdkAnalytics::logEvent("ad_impression", params);
    sl::SdkAnalytics::logEvent("ad_iron_source", params);
}
