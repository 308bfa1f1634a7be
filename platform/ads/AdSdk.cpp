/*
 * Announces each SDK call on a signal, then passes init and the rewarded-video calls to protected
 * hooks that an implementation overrides. The chosen SDK and the signal share one engine service,
 * so replacing the SDK keeps the listeners.
 */
#include "ads/AdSdk.h"

#include "ads/ScriptedAdSdk.h"
#include "core/Engine.h"

namespace sl {

namespace {

// The SDK an engine's game uses, and every call into it.
struct AdSdkSlot {
    std::unique_ptr<AdSdk> sdk;
    Signal<const std::string&, const std::vector<std::string>&> calls;
};

AdSdkSlot& slot() { return Engine::get().service<AdSdkSlot>(); }

}  // namespace

AdSdk& AdSdk::current() {
    if (!slot().sdk) slot().sdk = std::make_unique<ScriptedAdSdk>();
    return *slot().sdk;
}

// Destroys the previous SDK at once, so references obtained from current() must not be kept across
// this call. After a null, current() creates a ScriptedAdSdk again.
void AdSdk::use(std::unique_ptr<AdSdk> sdk) { slot().sdk = std::move(sdk); }

Signal<const std::string&, const std::vector<std::string>&>& AdSdk::calls() { return slot().calls; }

void AdSdk::announce(const std::string& call, std::vector<std::string> args) {
    // calls() needs an engine; without one the announcement is dropped, but the callers still run
    // their hooks.
    if (Engine::exists()) calls().emit(call, args);
}

void AdSdk::validateIntegration() { announce("validate"); }
void AdSdk::setMetaData(const std::string& key, const std::string& value) { announce("meta", {key, value}); }

void AdSdk::init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    // The mask keeps the length: "abc" is announced as "***", while onInit() gets the real key.
    std::vector<std::string> args{std::string(appKey.size(), '*')};  // a key is never shown
    args.insert(args.end(), adUnits.begin(), adUnits.end());
    announce("init", std::move(args));
    onInit(appKey, adUnits);
}

void AdSdk::loadBanner(BannerPosition) { announce("load-banner"); }
void AdSdk::destroyBanner() { announce("destroy-banner"); }

void AdSdk::showRewardedVideo() {
    announce("show-rewarded");
    onShowRewardedVideo("");
}

void AdSdk::showRewardedVideo(const std::string& placement) {
    announce("show-rewarded", {placement});
    onShowRewardedVideo(placement);
}

void AdSdk::loadRewardedVideo() {
    announce("load-rewarded");
    onLoadRewardedVideo();
}

}  // namespace sl
