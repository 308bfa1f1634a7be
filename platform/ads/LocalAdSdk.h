#pragma once
// The desktop stand-in for the ad SDK: initialisation completes after a moment, a
// rewarded video is ready a second after it is asked to load, and a shown video runs
// for videoSeconds of real time, then reports the reward and closes. Closing it early
// reports closed without the reward; showing with no video ready reports unavailable.
// Everything is reported on the main thread, from the frame's input step. While a
// video plays, the SDK's own full-screen AdVideoScreen shows the seconds left and a
// close button.
#include <string>

#include "core/Connection.h"
#include "ads/AdSdk.h"
#include "core/Handle.h"

namespace sl {

class AdVideoScreen;
class Engine;

class LocalAdSdk : public AdSdk {
public:
    static constexpr double initSeconds = 0.5;
    static constexpr double loadSeconds = 1;
    static constexpr double videoSeconds = 5;

    explicit LocalAdSdk(Engine& engine);
    ~LocalAdSdk() override;

    bool videoShowing() const { return endsAt_ >= 0; }
    // The countdown the pretend video shows; 0 when none shows.
    double secondsLeft() const;
    const std::string& placement() const { return placement_; }
    // The player closes the video before its end.
    void closeVideo();

protected:
    void onInit(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    void onShowRewardedVideo(const std::string& placement) override;
    void onLoadRewardedVideo() override;

private:
    void tick();
    double now() const;
    void showScreen(bool on);

    Engine& engine_;
    Connection hook_;
    double initAt_ = -1;   // real time of the pending "initialised", or -1
    double readyAt_ = -1;  // real time a loading video becomes ready, or -1
    bool ready_ = false;
    double endsAt_ = -1;   // real time the shown video ends, or -1
    std::string placement_;
    Handle<AdVideoScreen> screen_;
};

}  // namespace sl
