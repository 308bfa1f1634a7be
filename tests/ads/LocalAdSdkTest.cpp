// The desktop ad SDK stand-in: its timing, its answers, and its own video screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/LocalAdSdk.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Text.h"
#include "ui/UiInput.h"
#include "ui/UiLayout.h"

namespace {

class LocalAdSdkTest : public ::testing::Test {
protected:
    LocalAdSdkTest() {
        const std::pair<const char*, sl::Signal<>*> events[] = {
            {"initialised", &sdk.initializationCompleted}, {"opened", &sdk.rewardedVideoOpened},
            {"rewarded", &sdk.rewardedVideoRewarded},      {"closed", &sdk.rewardedVideoClosed},
            {"available", &sdk.rewardedVideoAvailable},    {"unavailable", &sdk.rewardedVideoUnavailable},
            {"show-failed", &sdk.rewardedVideoShowFailed},
        };
        for (auto [name, signal] : events) signal->connectForever([this, n = std::string(name)] { seen.push_back(n); });
        sdk.impressionDataReady.connectForever([this](const sl::ImpressionRecord* r) {
            seen.push_back("impression " + (r ? r->instanceName : std::string("none")));
        });
        callsId = sl::AdSdk::calls().connect([this](const std::string& call, const std::vector<std::string>& args) {
            std::string line = call;
            for (auto& a : args) line += " " + a;
            calls.push_back(line);
        });
    }
    // AdSdk::calls() is reached without an SDK object and its handler captures this fixture, so it
    // must be disconnected before the fixture goes. The other handlers sit on signals of the
    // fixture's own sdk.
    ~LocalAdSdkTest() override { callsId.disconnect(); }

    void seconds(double s) {
        // Counts 60 frames to a second, which holds while frameSeconds() is 1/60. Adding 0.5
        // rounds to the nearest frame: 0.6 s gives 36.5, cut to 36.
        for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.runFrame(engine.frameSeconds());
    }
    // Empties the record as it returns it, so each expectation sees only the events since the last
    // take().
    std::vector<std::string> take() { return std::exchange(seen, {}); }
    bool screenShown() {
        sl::GameObject* screen = sl::World::find("/AdVideo");
        return screen && screen->activeInHierarchy();
    }

    // Declared before sdk, which is built from it and must be destroyed first.
    sl::Engine engine{sl::Engine::Options{"", true}};
    sl::LocalAdSdk sdk{engine};
    std::vector<std::string> seen, calls;
    sl::Connection callsId;
};

using Events = std::vector<std::string>;

TEST_F(LocalAdSdkTest, InitialisesThenHasAVideoReadyAndThenPlaysItToTheReward) {
    sdk.init("1f3a5c7e9", {"BANNER", "INTERSTITIAL", "REWARDED_VIDEO"});
    EXPECT_EQ(calls, Events{"init ********* BANNER INTERSTITIAL REWARDED_VIDEO"}) << "the key is never shown";
    sdk.showRewardedVideo("x2Reward_Game");
    EXPECT_EQ(take(), Events{"unavailable"}) << "nothing is ready yet";
    seconds(sl::LocalAdSdk::loadSeconds);
    EXPECT_EQ(take(), (Events{"initialised", "available"}));

    sdk.showRewardedVideo("x2Reward_Game");
    EXPECT_EQ(take(), (Events{"opened", "impression x2Reward_Game"}));
    EXPECT_TRUE(screenShown());
    engine.runFrame(engine.frameSeconds());
    const auto* countdown = sl::World::find("/AdVideo/Countdown")->getComponent<sl::Text>();
    EXPECT_EQ(countdown->text(), "Your reward in 5 s");
    sdk.showRewardedVideo();
    EXPECT_EQ(take(), Events{"show-failed"}) << "one video at a time";
    // Stops about half a second short of the end, and the next 0.6 s crosses it. The silence until
    // then also shows that the refused second show did not end the running video.
    seconds(sl::LocalAdSdk::videoSeconds - 0.5);
    EXPECT_TRUE(take().empty());
    seconds(0.6);
    EXPECT_EQ(take(), (Events{"rewarded", "closed"}));
    EXPECT_FALSE(screenShown());
    sdk.showRewardedVideo();
    EXPECT_EQ(take(), Events{"unavailable"}) << "a shown video is used up until the next load";
}

TEST_F(LocalAdSdkTest, TheCloseButtonEndsTheVideoWithoutTheReward) {
    sdk.init("key", {});
    // Must cover loadSeconds, or there would be no video to show and no close button to find.
    seconds(1);
    take();
    sdk.showRewardedVideo();
    take();
    // A click on the screen's close button, through the UI's hit testing.
    sl::UiInput pointer(engine);
    // Laid out after the video opens, so that the close button is on screen to be found.
    const sl::UiLayout layout = pointer.layout();
    const sl::GameObject* close = sl::World::find("/AdVideo/Close");
    const sl::UiElement* element = layout.find(*close);
    ASSERT_NE(element, nullptr);
    pointer.click(element->rect.centerX(), element->rect.y + element->rect.height / 2);
    // No frame runs between the click and this check, so the close has to be reported during the
    // click itself.
    EXPECT_EQ(take(), Events{"closed"});
    EXPECT_FALSE(screenShown());
    // A full video length from the click, enough for a countdown left running to reach its reward.
    seconds(sl::LocalAdSdk::videoSeconds);
    EXPECT_TRUE(take().empty()) << "no late reward";
}

}  // namespace
