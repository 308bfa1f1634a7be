// Boot and scene flow, through the real scenes and the automation console.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Catalogue.h"
#include "ConsoleSession.h"

namespace {

// Steps one frame at a time until the scene is `name`; returns the real time then.
double secondsUntilScene(ConsoleSession& game, const std::string& name, double limit) {
    // The time is counted, not measured: each `frames 1` adds 1/60 s, so the result is right only
    // while the console steps frames of that length.
    const double frame = 1.0 / 60;
    for (double t = 0; t < limit; t += frame) {
        // The scene is read before a frame is stepped, so a game already in the scene gives 0
        // without moving on.
        if (game.ok("get scene") == "ok \"" + name + "\"") return t;
        game.ok("frames 1");
    }
    // No real time is negative, so a caller can tell a timeout from an arrival by testing for >=
    // 0.
    return -1;
}

TEST(BootFlow, MenuShowsAtFourSecondsWhenLoadingIsFast) {
    ConsoleSession game;
    EXPECT_EQ(game.ok("get scene"), "ok \"Boot\"");
    // The two waits straddle the limit: 3.99 s is still the boot scene, and 0.05 s more makes 4.04
    // s. The scene event is counted in the second reply alone, which pins the switch to that short
    // span.
    game.ok("wait 3.99");
    EXPECT_EQ(game.ok("get scene"), "ok \"Boot\"") << "the menu must not show before 4 seconds";
    const ConsoleReply r = game.send("wait 0.05");
    EXPECT_EQ(r.final, "ok");
    EXPECT_EQ(countOf(r.events, "event scene Main"), 1);
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"");
}

TEST(BootFlow, MenuWaitsForASlowLoad) {
    ConsoleSession game;
    game.ok("set load-time Main 6");
    // At 5.9 s the four-second minimum is long past, so only the unfinished load can still hold
    // the boot scene. The next wait brings the total to 6.1 s, just over the 6 s load.
    game.ok("wait 5.9");
    EXPECT_EQ(game.ok("get scene"), "ok \"Boot\"");
    game.ok("wait 0.2");
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"");
}

TEST(BootFlow, BootSetsTimeScaleAndTouchesNoStoreKey) {
    ConsoleSession game;
    // A scale other than 1 is set first, so that reading 1 afterwards proves the boot scene wrote
    // it.
    game.ok("set timescale 0.5");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get timescale"), "ok 1");
    EXPECT_EQ(game.ok("get framerate"), "ok -1") << "the boot scene leaves the platform default";
    // Three seconds keeps the game short of the menu, whose start writes 1 to this key. Waiting
    // past 4 s would make the check fail for a reason that has nothing to do with the boot scene.
    game.ok("wait 3");
    EXPECT_EQ(game.ok("get store MainSceneCarSelectionCheck"), "ok 0");
}

class MenuAndLevel : public ::testing::Test {
protected:
    void SetUp() override {
        // The limit of 5 s leaves a second beyond the menu's four. A fatal failure here makes the
        // test framework skip the test body, so no test runs against the wrong scene.
        ASSERT_GE(secondsUntilScene(game, "Main", 5), 0);
        game.ok("frames 1");  // the scene switches at the end of a frame; its starts run in the next
    }

    // The map is reached as a player reaches it: play, then select the vehicle.
    void openLevelMap() {
        // The reply names the control that took the press, so comparing it with the path shows
        // that the button itself was reached. The order matters: the second button belongs to the
        // panel that the first one opens.
        EXPECT_EQ(game.ok("press /Canvas/MainPanel/PlayBtn"), "ok /Canvas/MainPanel/PlayBtn");
        EXPECT_EQ(game.ok("press /Canvas/CarPanel/SelectBtn"), "ok /Canvas/CarPanel/SelectBtn");
    }

    // Levels count from 1 and sit ten to a page. Level 10 gives (10 - 1) / 10 + 1 = 1, so
    // Page1/Level10, while level 11 gives Page2/Level11. Without the - 1, level 10 would be looked
    // for on the second page.
    static std::string levelButton(int level) {
        return "/Canvas/LevelPanel/Frame/Page" + std::to_string((level - 1) / 10 + 1) + "/Level" + std::to_string(level);
    }

    // Chooses a level on the level map and waits for the level scene.
    double enterLevel(int level) {
        // The main menu must be showing, with its start steps done, because the path begins at the
        // play button. The result is negative if the level scene does not come within 12 s, so
        // callers assert on it before going on.
        openLevelMap();
        EXPECT_EQ(game.ok("press " + levelButton(level)), "ok " + levelButton(level));
        return secondsUntilScene(game, "GamePlay", 12);
    }

    // The test framework builds a new fixture object for each test, so each one gets its own
    // session and goes through the boot again.
    ConsoleSession game;
};

TEST_F(MenuAndLevel, MenuStartWritesItsKeysAndFrameRate) {
    EXPECT_EQ(game.ok("get framerate"), "ok 30");
    EXPECT_EQ(game.ok("get store MainSceneCarSelectionCheck"), "ok 1");
    for (const char* key : {"Player0", "Player7", "Player8", "Player9"})
        EXPECT_EQ(game.ok(std::string("get store ") + key), "ok 1") << key;
    // The key without a number must still read 0, so a write that lost its vehicle index would
    // show up here.
    EXPECT_EQ(game.ok("get store Player"), "ok 0");
    EXPECT_EQ(game.ok("get Main.totalLevels"), "ok " + std::to_string(catalogue::kLevelCount));
    EXPECT_EQ(game.ok("get Controls.isFX"), "ok true");
    EXPECT_EQ(countOf(game.allEvents(), "event analytics Version_11"), 1);
    // The session is still running when the file is read, so the line must already have reached
    // the disk and not be waiting for the game to exit.
    std::ifstream analytics(game.dataDir() + "/analytics.jsonl");
    std::stringstream lines;
    lines << analytics.rdbuf();
    EXPECT_NE(lines.str().find("\"event\":\"Version_11\""), std::string::npos) << "kept in the local file too";
}

TEST_F(MenuAndLevel, ChoosingALevelShowsTheLoadingScreenForFiveSeconds) {
    openLevelMap();
    ConsoleReply r = game.send("call " + levelButton(3) + ".press");
    EXPECT_EQ(r.final, "ok");
    // No frame is stepped between the press and these reads, so the store writes and the panel
    // changes have to happen within the press itself.
    EXPECT_EQ(game.ok("get store OpenedLevel"), "ok 3");
    EXPECT_EQ(game.ok("get store LevelsPlayed3"), "ok 1");
    EXPECT_EQ(game.ok("get store LevelAnalytics"), "ok 0");
    EXPECT_EQ(game.ok("get active /Canvas/LoadingPanel"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/TopBar"), "ok false");
    game.ok("wait 4.9");
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"");
    game.ok("wait 0.2");
    EXPECT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
    EXPECT_EQ(game.ok("get framerate"), "ok 60");
    EXPECT_EQ(game.ok("get store MainSceneCarSelectionCheck"), "ok 2");
    EXPECT_EQ(game.ok("get active /Levels/Level3"), "ok true");
    EXPECT_EQ(game.ok("get active /Levels/Level2"), "ok false");
    // The log counts levels from zero and the analytics event from one, so the same level 3
    // appears as 2 in the first and as 3 in the second.
    EXPECT_EQ(countOf(game.allEvents(), "event log \"Level - 2\""), 1);
    EXPECT_EQ(countOf(game.allEvents(), "event analytics level_start level_index=3"), 1);
}

TEST_F(MenuAndLevel, ASlowLevelLoadKeepsTheLoadingScreenUp) {
    game.ok("set load-time GamePlay 8");
    openLevelMap();
    game.ok("call " + levelButton(1) + ".press");
    // By 7.9 s the usual five seconds are over, so only the 8 s load keeps the menu scene and its
    // loading panel up.
    game.ok("wait 7.9");
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"");
    EXPECT_EQ(game.ok("get active /Canvas/LoadingPanel"), "ok true");
    game.ok("wait 0.2");
    EXPECT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
}

TEST_F(MenuAndLevel, RoundTripKeepsOneMusicPlayerThatNeverRestarts) {
    game.ok("set store PlayedLevel 1");  // level 2 open
    ASSERT_GE(enterLevel(1), 0);
    game.ok("call GamePlay.main");
    ASSERT_GE(secondsUntilScene(game, "Main", 3), 0);
    game.ok("frames 1");  // the menu's start steps
    ASSERT_GE(enterLevel(2), 0);
    game.ok("frames 2");
    // By now the game has gone through Boot, Main, GamePlay, Main and GamePlay. A second player
    // left by any of those loads would raise the count, and a restart of the first would raise
    // `timesStarted`. The event counts cover the whole session, so a stop and start in between
    // cannot go unnoticed.
    EXPECT_EQ(game.ok("get count SoundManager"), "ok 1");
    EXPECT_EQ(game.ok("get SoundManager.instance"), "ok /SoundManager");
    EXPECT_EQ(game.ok("get /SoundManager.timesStarted"), "ok 1");
    EXPECT_EQ(game.ok("get /SoundManager.isPlaying"), "ok true");
    EXPECT_EQ(countOf(game.allEvents(), "event sound /SoundManager"), 1);
    EXPECT_EQ(countOf(game.allEvents(), "event music off"), 0);
}

TEST_F(MenuAndLevel, NextLevelReloadStartsAtTimeScaleOne) {
    ASSERT_GE(enterLevel(1), 0);
    // Slowing time first gives the later reading of 1 its meaning: the reloaded scene must have
    // reset the scale.
    game.ok("call GamePlay.stopTime");
    EXPECT_EQ(game.ok("get timescale"), "ok 0.001");
    const ConsoleReply r = game.send("call GamePlay.nextLevel");
    EXPECT_EQ(r.final, "ok");
    EXPECT_EQ(countOf(r.events, "event log \"GamePlay\""), 1) << "restart logs the scene name";
    EXPECT_EQ(game.ok("get store OpenedLevel"), "ok 2");
    EXPECT_EQ(game.ok("get store LevelsPlayed2"), "ok 1");
    EXPECT_EQ(game.ok("get active /Canvas/DummyPanel"), "ok true");
    // Two frames are needed: the scene switches at the end of the first, and the new scene's
    // starts run in the second.
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
    EXPECT_EQ(game.ok("get timescale"), "ok 1");
    EXPECT_EQ(game.ok("get active /Canvas/DummyPanel"), "ok false") << "the level scene was built anew";
    EXPECT_EQ(game.ok("get active /Levels/Level2"), "ok true");
}

TEST_F(MenuAndLevel, NextLevelOnTheLastLevelOpensTheRatePanelAndWritesNothing) {
    const int last = catalogue::kLevelCount;
    // The stored number is one below the highest open level: 1 opens level 2, so `last - 1` opens
    // `last`.
    game.ok("set store PlayedLevel " + std::to_string(last - 1));  // the last level open
    ASSERT_GE(enterLevel(last), 0);
    game.ok("call GamePlay.nextLevel");
    EXPECT_EQ(game.ok("get active /Canvas/WinRatePanel"), "ok true");
    EXPECT_EQ(game.ok("get store OpenedLevel"), "ok " + std::to_string(last));
    // A missing range check would count a play for a level past the end, so the key one beyond the
    // last must still read 0.
    EXPECT_EQ(game.ok("get store LevelsPlayed" + std::to_string(last + 1)), "ok 0");
}

TEST_F(MenuAndLevel, LevelsButtonReturnsToTheMenuAtOnceAndClearsItsFlag) {
    ASSERT_GE(enterLevel(1), 0);
    game.ok("call GamePlay.stopTime");
    game.ok("call GamePlay.Levelsbtn");
    EXPECT_EQ(game.ok("get timescale"), "ok 1");
    EXPECT_EQ(game.ok("get store Levelbtn"), "ok 1");
    EXPECT_EQ(game.ok("get active /Canvas/LoadingPanel"), "ok true");
    EXPECT_LE(secondsUntilScene(game, "Main", 1), 0.1) << "no minimum wait on the way back";
    // The flag is cleared by the menu's start, which runs in the frame after the switch; read any
    // earlier, it would still be 1.
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get store Levelbtn"), "ok 0");
}

TEST_F(MenuAndLevel, RestartReloadsTheSameLevelWithAFreshCheckpoint) {
    game.ok("set store PlayedLevel 1");  // level 2 open
    ASSERT_GE(enterLevel(2), 0);
    // A checkpoint is planted and read back first, so that `none` after the restart shows it was
    // dropped and not merely never set.
    game.ok("set LevelLoading.checkPoint /Levels/Level2");
    EXPECT_EQ(game.ok("get LevelLoading.checkPoint"), "ok /Levels/Level2");
    game.ok("call GamePlay.restart");
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get LevelLoading.checkPoint"), "ok none");
    EXPECT_EQ(game.ok("get store OpenedLevel"), "ok 2");
    EXPECT_EQ(game.ok("get active /Levels/Level2"), "ok true");
}

}  // namespace
