// The win panel's actions: next level, skipping for coins, doubling the reward.
#include "LevelSession.h"

namespace {

// The cases sit around the price: 89 is one coin short and stays untouched, 90 is just enough and
// leaves 0, and 250 leaves 160.
TEST(SkipLevel, NeedsNinetyCoins) {
    struct Case {
        int coins;
        bool skips;
        int coinsAfter;
    };
    for (const Case c : {Case{89, false, 89}, Case{90, true, 0}, Case{250, true, 160}}) {
        // A new session for each case, so neither the coins nor the progress of the previous one
        // carries over.
        ConsoleSession game;
        loadLevel(game, 2);
        game.ok("set store Coins " + std::to_string(c.coins));
        const ConsoleReply r = game.send("call GamePlay.SkipLevel");
        EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(c.coinsAfter)) << c.coins;
        EXPECT_EQ(game.ok("get store OpenedLevel"), c.skips ? "ok 3" : "ok 2");
        EXPECT_EQ(game.ok("get store PlayedLevel"), c.skips ? "ok 2" : "ok 0");
        // The notice is the mirror image of the skip: it shows exactly when the coins did not
        // suffice, and then no ad is requested either.
        EXPECT_EQ(game.ok("get active /Canvas/CoinsWarning"), c.skips ? "ok false" : "ok true");
        EXPECT_EQ(countOf(r.events, "event log \"SHOW INTERSTITIAL\""), c.skips ? 1 : 0);
        EXPECT_EQ(game.ok("get store LevelsPlayed3"), "ok 0") << "a skip counts no play";
        // The next level is loaded over the following frames, so its road can only be looked for
        // after them. The store was already checked above, straight after the call.
        game.ok("frames 2");
        EXPECT_EQ(game.ok("get active /Levels/Level3"), c.skips ? "ok true" : "ok false");
    }
}

TEST(SkipLevel, ASkippedLevelSendsNeitherACompleteNorAFailEvent) {
    ConsoleSession game;
    loadLevel(game, 2);
    // Exactly the price, so the skip goes through; a refused one would send no events and prove
    // nothing.
    game.ok("set store Coins 90");
    game.ok("call GamePlay.SkipLevel");
    game.ok("frames 3");
    // Looks at the events of the whole session, not just those of the skip, so an event sent late,
    // while the next level loads, is caught as well.
    for (const std::string& e : game.allEvents()) {
        EXPECT_EQ(e.find("event analytics level_complete"), std::string::npos) << e;
        EXPECT_EQ(e.find("event analytics level_fail"), std::string::npos) << e;
    }
    EXPECT_EQ(countOf(game.allEvents(), "event analytics level_start level_index=3"), 1) << "the next level starts";
}

TEST(SkipLevel, TheCoinNoticeStaysOneRealSecondAlsoWhileTimeIsStopped) {
    ConsoleSession game;
    loadLevel(game, 2);
    // The test relies on this call to hold game time still; "wait" goes on counting real seconds.
    game.ok("call GamePlay.openControls");
    // No coins were put in the store, so the skip is refused and the notice comes up. The two
    // readings at 0.9 and 1.05 seconds enclose its one second.
    game.ok("call GamePlay.SkipLevel");
    game.ok("wait 0.9");
    EXPECT_EQ(game.ok("get active /Canvas/CoinsWarning"), "ok true");
    game.ok("wait 0.15");
    EXPECT_EQ(game.ok("get active /Canvas/CoinsWarning"), "ok false");
}

// The last level has no next one: a skip records it as played, once, and only that
// skip costs coins; further presses (or a skip after finishing it) take nothing.
TEST(SkipLevel, OnTheLastLevelItChargesOnlyWhileItStillRecordsTheLevel) {
    // With level 3 as the best, the first press records level 4 and costs 90 of the 200 coins,
    // leaving 110. With level 4 already recorded there is nothing left to pay for and all 200
    // stay.
    struct Case {
        int playedBefore;
        int coinsAfterFirst;
    };
    for (const Case c : {Case{3, 110}, Case{4, 200}}) {
        ConsoleSession game;
        loadLevel(game, 4);
        // Must come after loadLevel, which runs the menu, and the menu sets the number of levels
        // itself.
        game.ok("set Main.totalLevels 4");  // level 4 is the last
        game.ok("set store PlayedLevel " + std::to_string(c.playedBefore));
        game.ok("set store Coins 200");
        // The second press expects the same balance as the first, which shows that the charge is
        // made once.
        for (int press = 0; press < 2; ++press) {
            const ConsoleReply r = game.send("call GamePlay.SkipLevel");
            EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(c.coinsAfterFirst)) << c.playedBefore;
            EXPECT_EQ(countOf(r.events, "event log \"SHOW INTERSTITIAL\""), 0);
        }
        EXPECT_EQ(game.ok("get store PlayedLevel"), "ok 4");
        EXPECT_EQ(game.ok("get store OpenedLevel"), "ok 4");
        EXPECT_EQ(game.ok("get active /Canvas/CoinsWarning"), "ok false");
        EXPECT_EQ(game.ok("get active /Canvas/DummyPanel"), "ok false") << "no reload";
    }
}

TEST(NextLevel, OnTheLastLevelOpensTheRatePanelAndWritesNothing) {
    ConsoleSession game;
    loadLevel(game, 4);
    game.ok("set Main.totalLevels 4");  // level 4 is the last
    game.ok("call GamePlay.nextLevel");
    EXPECT_EQ(game.ok("get active /Canvas/WinRatePanel"), "ok true");
    // Still the value loadLevel stored; moving on would have made it 5 and counted a play for
    // level 5.
    EXPECT_EQ(game.ok("get store OpenedLevel"), "ok 4");
    EXPECT_EQ(game.ok("get store LevelsPlayed5"), "ok 0");
    EXPECT_EQ(game.ok("get active /Canvas/DummyPanel"), "ok false");
}

TEST(DoubleReward, DoublesTheWinOnceTheVideoPays) {
    // Seven collected coins pay 70 and become 140 after the video. Zero checks that an empty win
    // goes through the same steps and still swaps the button for the doubled sign.
    for (int coins : {7, 0}) {
        ConsoleSession game;
        loadLevel(game, 2);
        // Sets the number of collected coins directly, which spares driving through them; each is
        // worth 10 in the reward.
        game.ok("set GamePlay.collectableValue " + std::to_string(coins));
        game.ok("enter /Levels/Level2/Finish");
        // The win panel opens 60 frames after the finish is entered; one more frame leaves a
        // margin.
        game.ok("frames 61");
        EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(10 * coins));
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/CoinsWon"), "ok \"" + std::to_string(10 * coins) + "\"");
        game.ok("press /Canvas/WinPanel/DoubleReward");
        EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(10 * coins)) << "nothing paid before the reward";
        game.ok("press /Canvas/WinPanel/DoubleReward/NoVideo");
        EXPECT_EQ(game.ok("get active /Canvas/WinPanel/NotAvailable2x"), "ok true");
        game.ok("call GamePlay.rewardCoins");  // what the ad service does on the reward
        EXPECT_EQ(game.ok("get active /Canvas/WinPanel/NotAvailable2x"), "ok false") << "the used offer's notice goes";
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/CoinsWon"), "ok \"" + std::to_string(20 * coins) + "\"");
        EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(20 * coins));
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Balance"), "ok \"" + std::to_string(20 * coins) + "\"");
        // With the button gone the same win cannot be doubled again from the panel.
        EXPECT_EQ(game.ok("get active /Canvas/WinPanel/DoubleReward"), "ok false");
        EXPECT_EQ(game.ok("get active /Canvas/WinPanel/Coins2x"), "ok true");
    }
}

TEST(DoubleReward, TheNoVideoNoticeShowsOnRequest) {
    ConsoleSession game;
    loadLevel(game, 2);
    game.ok("call GamePlay.NotAvilable");
    // "active" also asks whether every parent is on, while "self-active" reads the object's own
    // switch. The closed win panel therefore hides a notice that has itself been switched on.
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel/NotAvailable2x"), "ok false") << "the win panel is closed";
    EXPECT_EQ(game.ok("get self-active /Canvas/WinPanel/NotAvailable2x"), "ok true");
}

// The panels that end or hold the drive take the engine's drone away, so the jingles
// and the choices on them are heard over nothing.
TEST(EndPanels, TheEngineFallsSilentUnderThem) {
    for (const std::string opening : {"enter /Levels/Level2/Finish", "call GamePlay.levelFailed",
                                      "call GamePlay.showRespawnPanel"}) {
        ConsoleSession game;
        loadLevel(game, 2);
        // The engine is only expected to be heard with effects switched on. Without this and the
        // check below, the silence at the end would hold even if the panels did nothing.
        game.ok("set Controls.isFX true");
        game.ok("frames 2");
        ASSERT_EQ(game.ok("get EngineSound.audible"), "ok true") << opening;
        game.ok(opening);
        // Entering the finish opens its panel a second later, so 62 frames cover the slowest of
        // the three openings.
        game.ok("frames 62");
        EXPECT_EQ(game.ok("get EngineSound.audible"), "ok false") << opening;
    }
}

}  // namespace
