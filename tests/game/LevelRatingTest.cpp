// The level scene's rate panel, shown after the last level.
#include "LevelSession.h"

namespace {

// Checks the rate panel and the ways out of it: pressing stars recolours them and swaps the rate
// button with the thank-you button, and either button's handler leads back to the menu. The tests
// call the GamePlay handlers directly instead of winning a level first. The exits are timed by
// reading the scene shortly before and shortly after the expected moment, so the waits must stay
// on either side of it.
const std::string kPanel = "/Canvas/WinRatePanel";

TEST(LevelRating, StarsLightUpToThePressedOneAndTheFourthOffersTheRating) {
    ConsoleSession game;
    loadLevel(game, 4);
    game.ok("call GamePlay.showWinRatePanel");
    const std::string lit = "ok 1 0.92156863 0.015686275 1";
    // The unlit colour is read from an object on the panel, so restyling it needs no change here;
    // the lit yellow is fixed above.
    const std::string unlit = game.ok("get color " + kPanel + "/DummyColor");
    struct Case {
        int star;
        bool rateButton;
    };
    // Star counts from 0 and the object names from 1, so 3 presses Star4, the first to offer the
    // rating. Going from 4 down to 1 proves that stars go dark again and the buttons swap back. No
    // button stands for -1, so it goes through the handler and must leave every star dark.
    for (const Case c : {Case{2, false}, Case{3, true}, Case{4, true}, Case{1, false}, Case{-1, false}}) {
        if (c.star >= 0)
            EXPECT_EQ(game.ok("press " + kPanel + "/Stars/Star" + std::to_string(c.star + 1)),
                      "ok " + kPanel + "/Stars/Star" + std::to_string(c.star + 1));
        else
            game.ok("call GamePlay.setStarColors -1");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(game.ok("get color " + kPanel + "/Stars/Star" + std::to_string(i + 1)), i <= c.star ? lit : unlit)
                << "star " << c.star << ", looking at " << i;
        EXPECT_EQ(game.ok("get active " + kPanel + "/RateBtn"), c.rateButton ? "ok true" : "ok false") << c.star;
        EXPECT_EQ(game.ok("get active " + kPanel + "/ThankuBtn"), c.rateButton ? "ok false" : "ok true") << c.star;
    }
}

// Each press pops the stars it lights, and only those, whatever the time scale.
TEST(LevelRating, TheLitStarsPopInAndSettleAtFullSize) {
    ConsoleSession game;
    loadLevel(game, 4);
    game.ok("call GamePlay.showWinRatePanel");
    // At this scale half a real second is only 0.0005 game seconds, so the pop can finish below
    // only if it runs on real time.
    game.ok("set timescale 0.001");
    const auto plays = [&](int i) { return game.ok("get tween " + kPanel + "/Stars/Star" + std::to_string(i)); };
    game.ok("press " + kPanel + "/Stars/Star3");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(plays(i), i <= 3 ? "ok 1" : "ok 0") << i;
    game.ok("press " + kPanel + "/Stars/Star2");
    // Star 3 keeps its single play from the first press: going dark must not replay it.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(plays(i), i <= 2 ? "ok 2" : i == 3 ? "ok 1" : "ok 0") << i;
    game.ok("frames 3");
    // Index 2 is the width and 3 the height; a star at full size measures 100 by 100.
    EXPECT_LT(numbersOf(game.ok("get ui-rect " + kPanel + "/Stars/Star1"))[2], 95) << "popping in";
    game.ok("wait 0.5");  // real time
    for (int i = 1; i <= 5; ++i) {
        const auto box = numbersOf(game.ok("get ui-rect " + kPanel + "/Stars/Star" + std::to_string(i)));
        EXPECT_NEAR(box[2], 100, 0.01) << i;
        EXPECT_NEAR(box[3], 100, 0.01) << i;
    }
}

TEST(LevelRating, RatingOnlineRecordsItAndReturnsToTheMenuAFifthOfASecondLater) {
    ConsoleSession game;
    loadLevel(game, 4);
    game.ok("call GamePlay.stopTime");  // the wait counts real time
    game.ok("call GamePlay.rateGame");
    EXPECT_EQ(game.ok("get store Rate"), "ok 1");
    game.ok("wait 0.15");
    EXPECT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
    // Makes 0.25 s in all, so the scene change must fall between 0.15 and 0.25 s.
    game.ok("wait 0.1");
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"") << "the menu loads without a minimum wait";
}

TEST(LevelRating, RatingOfflineWarnsForASecondAndWritesNothing) {
    ConsoleSession game;
    loadLevel(game, 4);
    game.ok("call GamePlay.showWinRatePanel");
    game.ok("set network off");
    const ConsoleReply r = game.send("call GamePlay.rateGame");
    // Being offline must stop the store link itself, not only the record of the rating.
    EXPECT_EQ(countOf(r.events, "event link"), 0);
    EXPECT_EQ(game.ok("get active " + kPanel + "/InternetWarning"), "ok true");
    game.ok("wait 0.9");
    EXPECT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
    // The readings at 0.9 and 1.2 s enclose the one second for which the warning stays.
    game.ok("wait 0.3");
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"");
    EXPECT_EQ(game.ok("get store Rate"), "ok 0");
}

TEST(LevelRating, ThankYouRecordsTheRatingAndGoesHome) {
    ConsoleSession game;
    loadLevel(game, 4);
    game.ok("call GamePlay.thankuClicked");
    EXPECT_EQ(game.ok("get store Rate"), "ok 1");
    game.ok("wait 0.1");
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"");
}

}  // namespace
