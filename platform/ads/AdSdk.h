#pragma once
// The ad mediation SDK as the game calls it: initialisation with an application key
// and ad units, meta-data, banners, rewarded videos with or without a placement, and
// the events it reports, always on the main thread. Every call is announced on
// calls() (the console prints them as `event ads …`); the application key is never
// shown, only masked.
//
// Implementations: ScriptedAdSdk (does nothing by itself; the console reports its
// events) and LocalAdSdk (a desktop stand-in that plays pretend videos).
#include <memory>
#include <string>
#include <vector>

#include "ads/ImpressionRecord.h"
#include "core/Signal.h"

namespace sl {

enum class BannerPosition { Top, Bottom };

class AdSdk {
public:
    virtual ~AdSdk() = default;

    void validateIntegration();
    void setMetaData(const std::string& key, const std::string& value);
    void init(const std::string& appKey, const std::vector<std::string>& adUnits);
    void loadBanner(BannerPosition position);  // the SDK's smart size
    void destroyBanner();
    void showRewardedVideo();
    void showRewardedVideo(const std::string& placement);
    void loadRewardedVideo();

    // What the SDK reports.
    Signal<> initializationCompleted;
    Signal<const ImpressionRecord*> impressionDataReady;  // null: an event without a record
    Signal<> rewardedVideoOpened;
    Signal<> rewardedVideoClosed;
    Signal<> rewardedVideoAvailable;
    Signal<> rewardedVideoUnavailable;
    Signal<> rewardedVideoShowFailed;
    Signal<> rewardedVideoRewarded;
    Signal<> rewardedVideoClicked;

    // Both belong to the current engine and go with it. Every call: its name and
    // arguments ("init", {"*********", "BANNER", ...}).
    static Signal<const std::string&, const std::vector<std::string>&>& calls();
    // The SDK the game uses; a ScriptedAdSdk until the app chooses.
    static AdSdk& current();
    static void use(std::unique_ptr<AdSdk> sdk);

protected:
    virtual void onInit(const std::string& appKey, const std::vector<std::string>& adUnits) {}
    virtual void onShowRewardedVideo(const std::string& placement) {}
    virtual void onLoadRewardedVideo() {}

private:
    void announce(const std::string& call, std::vector<std::string> args = {});
};

}  // namespace sl
