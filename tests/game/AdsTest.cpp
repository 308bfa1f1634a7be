// The ad service through the real scenes, with the ad SDK driven by the console.
#include <gtest/gtest.h>

#include <algorithm>

#include "ConsoleSession.h"

namespace {

// Plays the game through console lines and judges it by the replies and the events it reports.
// Lines starting with "ad" stand for the SDK's callbacks, while "call" and "press" act as the
// game's own requests. A reward is paid by the name the last named request left behind, so the
// request has to come before "ad rewarded". The events of send belong to that one line; allEvents
// keeps growing through the session, and each test has a session of its own.
class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        game.ok("wait 4.1");
        game.ok("frames 1");
    }
    void enterLevel(int level) {
        game.ok("call Main.selectLevel " + std::to_string(level));
        game.ok("wait 5.1");
        game.ok("frames 1");
        // A fatal failure here ends only this helper; the calling test goes on with its next line.
        ASSERT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
    }
    ConsoleSession game;
};

TEST_F(Ads, StartRemovesAdsAndEveryBannerRequestDestroysTheBanner) {
    EXPECT_EQ(game.ok("get store RemoveAds"), "ok 1");
    const auto& events = game.allEvents();
    EXPECT_EQ(countOf(events, "event ads init ********* BANNER INTERSTITIAL REWARDED_VIDEO"), 1)
        << "initialised once, the key masked";
    EXPECT_EQ(countOf(events, "event ads destroy-banner"), 1) << "the menu's banner request";
    EXPECT_EQ(countOf(events, "event ads load-banner"), 0);
    enterLevel(1);
    // The count runs over the whole session: one from the menu plus one from the level.
    EXPECT_EQ(countOf(game.allEvents(), "event ads destroy-banner"), 2) << "the level's banner request";
    EXPECT_EQ(countOf(game.allEvents(), "event log \"SHOW BANNER\""), 2);
}

TEST_F(Ads, InterstitialRequestsOnlyLog) {
    const ConsoleReply r = game.send("call MobileAds.Show_InterstitialAd");
    EXPECT_EQ(r.events, std::vector<std::string>{"event log \"SHOW INTERSTITIAL\""});
}

TEST_F(Ads, NamedVideosShowAlthoughAdsAreRemovedAndUnnamedOnesDoNot) {
    struct Case {
        const char* call;
        std::vector<std::string> events;
    };
    // The order counts: the unnamed request comes last, right after "Other", so that the check
    // below the loop can tell a kept name from a cleared one.
    const Case cases[] = {
        {"call MobileAds.Show_RewardVideo \"x2Reward_Game\"",
         {"event log \"SHOW REWARD\"", "event ads show-rewarded x2Reward_Game"}},
        {"call MobileAds.Show_RewardVideo \"100Coins_Menu\"",
         {"event log \"SHOW REWARD\"", "event ads show-rewarded 100Coins_Menu"}},
        {"call MobileAds.Show_RewardVideo \"Other\"", {"event log \"SHOW REWARD\""}},
        {"call MobileAds.Show_RewardVideo", {"event log \"SHOW REWARD\""}},
    };
    for (const Case& c : cases) EXPECT_EQ(game.send(c.call).events, c.events) << c.call;
    EXPECT_EQ(game.ok("get MobileAds._name"), "ok \"Other\"") << "the unnamed request keeps the last name";
}

TEST_F(Ads, OpeningAVideoStopsTimeAndSoundAndClosingOrFailingRestoresExactlyOne) {
    for (const char* end : {"ad closed", "ad show-failed"}) {
        // A scale other than 1 beforehand shows that the end of a video sets 1 and does not bring
        // back the earlier 0.5. The second pass starts from 0.5 again for the same reason.
        game.ok("set timescale 0.5");
        game.ok("ad opened");
        EXPECT_EQ(game.ok("get timescale"), "ok 0");
        EXPECT_EQ(game.ok("get volume"), "ok 0");
        const ConsoleReply r = game.send(end);
        EXPECT_EQ(countOf(r.events, "event ads load-rewarded"), 1) << end;
        EXPECT_EQ(game.ok("get timescale"), "ok 1") << end;
        EXPECT_EQ(game.ok("get volume"), "ok 1") << end;
    }
    // With no video open, this only logs and asks for another load.
    const ConsoleReply r = game.send("ad unavailable");
    EXPECT_EQ(r.events, (std::vector<std::string>{"event log \"Rewarded is unavaible\"", "event ads load-rewarded"}));
}

TEST_F(Ads, TheMenuRewardPaysAHundredByTheNameHeldWhenItArrives) {
    // A known balance: 50 + 100 = 150, and every later check in this test expects that same 150.
    game.ok("set store Coins 50");
    game.ok("call MobileAds.Show_RewardVideo \"100Coins_Menu\"");
    game.ok("ad rewarded");
    EXPECT_EQ(game.ok("get store Coins"), "ok 150");
    // This request shows no video, yet it replaces the held name, so the reward that follows finds
    // nothing to pay.
    game.ok("call MobileAds.Show_RewardVideo \"Other\"");
    game.ok("ad rewarded");
    EXPECT_EQ(game.ok("get store Coins"), "ok 150") << "another name pays nothing";
    game.ok("call MobileAds.Show_RewardVideo \"x2Reward_Game\"");
    const ConsoleReply r = game.send("ad rewarded");
    EXPECT_EQ(r.final, "ok") << "no level loaded: nothing paid, no crash";
    EXPECT_EQ(game.ok("get store Coins"), "ok 150");
}

TEST_F(Ads, DoublingInALevelPaysOnceMoreAndWithdrawsTheOffer) {
    enterLevel(1);
    // The win pays ten for each collected piece, 7 * 10 = 70, and doubling adds another 70, which
    // makes the 140 checked below.
    game.ok("set GamePlay.collectableValue 7");
    game.ok("enter /Levels/Level1/Finish");  // the win pays 70 and opens the win panel
    // Lets the win panel's button become pressable before the first press.
    game.ok("wait 1.1");
    EXPECT_EQ(game.ok("press /Canvas/WinPanel/DoubleReward"), "ok /Canvas/WinPanel/DoubleReward");
    game.ok("press /Canvas/WinPanel/DoubleReward");  // locked: ignored
    EXPECT_EQ(game.ok("get interactable /Canvas/WinPanel/DoubleReward"), "ok false");
    EXPECT_EQ(countOf(game.allEvents(), "event ads show-rewarded x2Reward_Game"), 1);
    EXPECT_EQ(game.ok("get MobileAds._name"), "ok \"x2Reward_Game\"");
    game.ok("ad opened");
    // The time scale is 0 here, so a lock counted in scaled time would never run out.
    game.ok("wait 1.1");
    EXPECT_EQ(game.ok("get interactable /Canvas/WinPanel/DoubleReward"), "ok true")
        << "the lock counts real time, also while a video stops the game";
    game.ok("ad rewarded");
    game.ok("ad closed");
    // The store and both texts must agree: the payment has to refresh the labels as well as the
    // balance.
    EXPECT_EQ(game.ok("get store Coins"), "ok 140");
    EXPECT_EQ(game.ok("get GamePlay.coinTxtWin.text"), "ok \"140\"");
    EXPECT_EQ(game.ok("get GamePlay.coinsTxt.text"), "ok \"140\"");
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel/DoubleReward"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel/Coins2x"), "ok true");
}

TEST_F(Ads, ImpressionsGiveTwoIdenticalEventsAndNoneWithoutRevenue) {
    const ConsoleReply r = game.send("ad impression unity rewarded_video Main_Reward 0.0125");
    const std::string params =
        " ad_platform=\"ironSource\" ad_source=\"unity\" ad_unit_name=\"rewarded_video\" ad_format=\"Main_Reward\" "
        "currency=\"USD\" value=0.0125";
    // The whole list is compared, so order and number count too: the same parameters go out twice,
    // under two event names.
    EXPECT_EQ(r.events, (std::vector<std::string>{"event sdk-analytics ad_impression" + params,
                                                  "event sdk-analytics ad_iron_source" + params}));
    // An impression without revenue, or without any details, sends neither event.
    EXPECT_TRUE(game.send("ad impression unity rewarded_video Main_Reward none").events.empty());
    EXPECT_TRUE(game.send("ad impression").events.empty());
}

TEST_F(Ads, ASecondServiceDestroysItselfSilently) {
    enterLevel(1);
    // Going back to the menu loads the scene the service first came from, which brings a second
    // one.
    game.ok("call GamePlay.main");
    game.ok("wait 0.2");
    ASSERT_EQ(game.ok("get scene"), "ok \"Main\"");
    // Gives the second service time to start and be removed before the count is taken.
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get count MobileAds"), "ok 1");
    EXPECT_EQ(game.ok("get MobileAds.Instance"), "ok /MobileAds");
    // Counted over the whole session, so a second service that got as far as initialising would
    // make it 2.
    EXPECT_EQ(countOf(game.allEvents(), "event log \"ADS initialized\""), 1);
    EXPECT_EQ(countOf(game.allEvents(), "event ads validate"), 1) << "its start step runs once per run";
}

}  // namespace
