#pragma once
// The game's one gateway to the ad SDK: banner, interstitial and rewarded-video
// requests, the rewards they pay by reward name, and the impression report. One
// instance lives for the whole run.
#include <string>
#include <vector>

#include "core/Connection.h"
#include "core/Handle.h"
#include "core/Reflect.h"
#include "core/Signal.h"

namespace sl {
struct ImpressionRecord;
}

class MobileAds : public sl::Component {
    SL_COMPONENT(MobileAds)
public:
    static sl::Handle<MobileAds> Instance;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void CreateAndLoad_Banner();
    void Show_InterstitialAd();
    void Show_RewardVideo(std::string name);
    void Show_RewardVideo();
    void LoadRewardVideo();

    void RewardedVideoOnAdOpenedEvent();
    void RewardedVideoOnAdRewardedEvent();
    void RewardedVideoOnAdClosedEvent();
    void RewardedVideoOnAdShowFailedEvent();
    void RewardedVideoOnAdUnavailable();
    void RewardedVideoOnAdAvailable();
    void RewardedVideoOnAdClickedEvent();
    void ImpressionSuccessEvent(const sl::ImpressionRecord* record);

private:
    void SDKInitializer();
    void InitReward();
    template <class... Args, class F>
    void subscribe(sl::Signal<Args...>& signal, F handler);

    std::string AppKey;
    std::string _name;

    std::vector<sl::Connection> subscriptions_;
};
