// The menu's in-house ad rotation: real-time switching and links.
#include <gtest/gtest.h>

#include <algorithm>

#include "ConsoleSession.h"

namespace {

const std::string kRotation = "/Canvas/MainPanel/InHouseAds";

// Which ad shows: its index, or -1 for none, -2 for more than one.
int shownAd(ConsoleSession& game) {
    int shown = -1;
    for (int i = 0; i < 3; ++i)
        if (game.ok("get active " + kRotation + "/Ad" + std::to_string(i)) == "ok true") shown = shown == -1 ? i : -2;
    return shown;
}

class InHouseAds : public ::testing::Test {
protected:
    void SetUp() override {
        game.ok("wait 4");
        while (game.ok("get scene") != "ok \"Main\"") game.ok("frames 1");
        game.ok("frames 1");  // the menu's start shows the main screen and with it the rotation
    }
    ConsoleSession game;
};

TEST_F(InHouseAds, AdsTakeTurnsOnRealTimeAlsoWhileTimeStandsStill) {
    game.ok("set timescale 0");
    // (seconds since the rotation was switched on, the ad shown then)
    const std::pair<double, int> timeline[] = {{0.9, -1}, {1.1, 0}, {2.9, 0}, {3.1, 1}, {5.1, 2}, {7.1, 0}};
    double at = 0;
    for (auto [t, ad] : timeline) {
        game.ok("wait " + std::to_string(t - at));
        at = t;
        EXPECT_EQ(shownAd(game), ad) << "at " << t << " s";
    }
    EXPECT_EQ(game.ok("get tween " + kRotation + "/Ad0"), "ok 2") << "its animation replays each time it comes up";
}

TEST_F(InHouseAds, SwitchingTheRotationOffAndOnStartsOverFromTheFirstAd) {
    game.ok("wait 3.5");
    EXPECT_EQ(shownAd(game), 1);
    game.ok("set active " + kRotation + " false");
    game.ok("wait 2");
    game.ok("set active " + kRotation + " true");
    EXPECT_EQ(shownAd(game), -1) << "every ad hidden until the first switch";
    game.ok("wait 0.9");
    EXPECT_EQ(shownAd(game), -1);
    game.ok("wait 0.2");
    EXPECT_EQ(shownAd(game), 0);
}

TEST_F(InHouseAds, AnAdOpensItsLinkOnlyWhenOnline) {
    game.ok("wait 1.1");
    ConsoleReply r = game.send("call " + kRotation + "/Ad0.press");
    EXPECT_EQ(r.events, std::vector<std::string>{"event link https://stuntline.example/games/ramp-rally"});
    game.ok("set network off");
    r = game.send("call " + kRotation + "/Ad0.press");
    EXPECT_TRUE(r.events.empty()) << "offline: nothing opens and nothing shows";
}

}  // namespace
