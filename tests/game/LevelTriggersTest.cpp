// Coins, checkpoints, fail zones, enclosed sections, rolling balls and the finish,
// through the real level scene and the console's trigger dispatch.
#include "LevelSession.h"

namespace {

// Fires the triggers of levels 2 and 3 by console command, without driving to them, and reads the
// results from the store, the panels and the event lines. The fixture opens level 2 for the coin,
// checkpoint and fail zone tests; the others load their own session when they need level 3 or a
// prepared store. Many effects come after a delay, and 60 frames make one game second, so the
// frame counts between commands decide what each check sees.
const std::string kLevel2 = "/Levels/Level2";
const std::string kLevel3 = "/Levels/Level3";

std::string coin(int n) { return kLevel2 + "/Coins/Coin" + std::to_string(n); }
std::string checkPoint(int n) { return kLevel2 + "/CheckPoints/CheckPoint" + std::to_string(n); }
std::string failZone(int n) { return kLevel2 + "/FailZones/FailZone" + std::to_string(n); }

class LevelTriggers : public ::testing::Test {
protected:
    void SetUp() override { loadLevel(game, 2); }
    ConsoleSession game;
};

TEST_F(LevelTriggers, FiveCoinsShowFiftyAndTheWinPaysFifty) {
    // The coin sound is sent only while effects are on, so the switch is set here and not left to
    // its default.
    game.ok("set Controls.isFX true");
    for (int n = 1; n <= 5; ++n) {
        const ConsoleReply r = game.send("enter " + coin(n));
        EXPECT_EQ(countOf(r.events, "event sound /Canvas/CoinSound"), 1) << "coin " << n;
        // A coin is hidden 30 frames after it is taken, so 40 frames finish one coin before the
        // next is entered.
        game.ok("frames 40");
    }
    // The value counts coins and the display shows ten for each: 5 coins read as 50.
    EXPECT_EQ(game.ok("get GamePlay.collectableValue"), "ok 5");
    EXPECT_EQ(game.ok("get text /Canvas/DrivingOverlay/CoinCounter"), "ok \"50\"");
    // A balance other than zero shows that the win adds to it, 3 + 50 = 53, and does not overwrite
    // it.
    game.ok("set store Coins 3");
    game.ok("enter " + kLevel2 + "/Finish");
    // The win is paid out one second after the finish, so this waits just past it.
    game.ok("wait 1.05");
    EXPECT_EQ(game.ok("get store Coins"), "ok 53");
    EXPECT_EQ(game.ok("get text /Canvas/WinPanel/CoinsWon"), "ok \"50\"");
    EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Balance"), "ok \"53\"");
    EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Level"), "ok \"2\"");
}

TEST_F(LevelTriggers, ACoinIsHiddenHalfASecondLaterWithItsEffect) {
    game.ok("set Controls.isFX false");
    EXPECT_EQ(game.send("enter " + coin(1)).events, std::vector<std::string>{}) << "no sound with effects off";
    // The coin vanishes from view at once, while the object itself stays active so that its effect
    // can play.
    EXPECT_EQ(game.ok("get renderer " + coin(1)), "ok false");
    EXPECT_EQ(game.ok("get active " + coin(1) + "/Effect"), "ok true");
    EXPECT_EQ(game.ok("get active " + coin(1)), "ok true") << "its shape stays until the delay";
    // 29 frames and then one more pin the delay to exactly 30, half a second.
    game.ok("frames 29");
    EXPECT_EQ(game.ok("get active " + coin(1)), "ok true");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get active " + coin(1)), "ok false");
}

TEST_F(LevelTriggers, TwoCoinsWithinHalfASecondBothCountAndTheFirstStaysCollectable) {
    game.ok("enter " + coin(1));
    game.ok("frames 10");
    game.ok("enter " + coin(2));
    // The hides fall due at frames 30 and 40, counted from the first coin, and this runs past
    // both. Each acts on the coin taken last, so the second is hidden twice and the first never.
    game.ok("frames 60");
    EXPECT_EQ(game.ok("get GamePlay.collectableValue"), "ok 2");
    EXPECT_EQ(game.ok("get active " + coin(2)), "ok false");
    EXPECT_EQ(game.ok("get active " + coin(1)), "ok true") << "both delayed calls hid the second coin";
    EXPECT_EQ(game.ok("get renderer " + coin(1)), "ok false");
    EXPECT_EQ(game.ok("get active " + coin(1) + "/Effect"), "ok true");
    // The first coin is invisible but still active, so entering it counts again and makes three.
    game.ok("enter " + coin(1));
    EXPECT_EQ(game.ok("get GamePlay.collectableValue"), "ok 3");
}

TEST_F(LevelTriggers, TheLastCheckpointEnteredWinsAndLosesItsMarker) {
    game.ok("enter " + checkPoint(1));
    EXPECT_EQ(game.ok("get LevelLoading.checkPoint"), "ok " + checkPoint(1));
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get exists " + checkPoint(1) + "/Marker"), "ok false");
    game.ok("enter " + checkPoint(2));
    // This checkpoint has already lost its marker, so the entry also shows that a second pass
    // works without one.
    game.ok("enter " + checkPoint(1));
    EXPECT_EQ(game.ok("get LevelLoading.checkPoint"), "ok " + checkPoint(1)) << "driving back through an earlier one";
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get exists " + checkPoint(2) + "/Marker"), "ok false");
    EXPECT_EQ(game.ok("get exists " + checkPoint(1)), "ok true");

    // Confirms that the level still has a checkpoint with no child, which the entry below relies
    // on.
    EXPECT_EQ(game.ok("get children " + checkPoint(3)), "ok 0");
    game.ok("enter " + checkPoint(3));
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get LevelLoading.checkPoint"), "ok " + checkPoint(3)) << "a checkpoint without a marker";
    EXPECT_EQ(game.ok("get exists " + checkPoint(3)), "ok true");
}

// What an entry into a fail zone led to, read from the panels it opens.
std::string outcomeOf(ConsoleSession& game) {
    // The order matters: the final outcome is looked for first, so a flash or an offer still on
    // screen can't hide a failure.
    if (game.ok("get active /Canvas/FailPanel") == "ok true") return "failed";
    if (game.ok("get active /Canvas/RespawnPanel") == "ok true") return "offer";
    if (game.ok("get active /Canvas/RespawnFlash") == "ok true") return "respawn";
    return "nothing";
}

TEST_F(LevelTriggers, EachFailZoneCountsItsOwnEntries) {
    struct Case {
        std::vector<int> zones;
        std::vector<std::string> outcomes;
    };
    // A zone respawns the vehicle twice, makes an offer on the third entry and fails the level on
    // the fourth. A count shared between zones would turn the last entry of 1, 1, 2 into an offer,
    // and 1, 2, 1, 2 would end in a failure.
    const Case cases[] = {
        {{1, 1, 1, 1}, {"respawn", "respawn", "offer", "failed"}},
        {{1, 1, 2}, {"respawn", "respawn", "respawn"}},
        {{1, 2, 1, 2}, {"respawn", "respawn", "respawn", "respawn"}},
    };
    for (const Case& c : cases) {
        ConsoleSession session;
        loadLevel(session, 2);
        session.ok("enter " + checkPoint(1));  // respawns then show their flash
        std::vector<std::string> outcomes;
        for (int zone : c.zones) {
            const ConsoleReply r = session.send("enter " + failZone(zone));
            EXPECT_EQ(countOf(r.events, "event log \"SHOW INTERSTITIAL\""), 1);
            outcomes.push_back(outcomeOf(session));
            // A second's pause lets the respawn flash go, so that the next outcome is not read
            // from the previous one.
            session.ok("frames 60");
        }
        EXPECT_EQ(outcomes, c.outcomes) << "zones entered: " << c.zones.size();
    }
}

TEST_F(LevelTriggers, AFailedLevelSendsOneFailEventHoweverOftenItIsEntered) {
    // Uses up the two respawns and the offer, so the next entry is the one that fails the level.
    for (int i = 0; i < 3; ++i) game.ok("enter " + failZone(1));
    const ConsoleReply fourth = game.send("enter " + failZone(1));
    EXPECT_EQ(countOf(fourth.events, "event analytics level_fail level_index=2"), 1);
    EXPECT_EQ(countOf(fourth.events, "event log \"level falil controler \""), 1);
    EXPECT_EQ(game.ok("get text /Canvas/FailPanel/Level"), "ok \"2\"");
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok false");
    // The level has already failed by now, so a further entry must not report it again.
    const ConsoleReply fifth = game.send("enter " + failZone(1));
    EXPECT_EQ(countOf(fifth.events, "event analytics level_fail level_index=2"), 0);
    EXPECT_EQ(countOf(fifth.events, "event log \"SHOW INTERSTITIAL\""), 1) << "the ad request still comes";
}

TEST(LevelFail, TheFailJingleFollowsTheMusicSwitch) {
    for (bool music : {true, false}) {
        ConsoleSession game;
        loadLevel(game, 2);
        // The jingle obeys isSound, not the isFX switch that governs the coin sound, and the panel
        // opens either way.
        game.ok(std::string("set Controls.isSound ") + (music ? "true" : "false"));
        game.ok("call GamePlay.levelFailed");
        EXPECT_EQ(game.ok("get active /Canvas/FailSound"), music ? "ok true" : "ok false");
        EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok true");
    }
}

TEST(EnclosedSection, TheChaseCameraComesDownInsideAndGoesBackUpOutside) {
    ConsoleSession game;
    loadLevel(game, 3);
    EXPECT_EQ(game.ok("get chase /MainCam"), "ok 6 3 on");
    game.ok("enter " + kLevel3 + "/Container");
    // Only the second number moves, from 3 to 2; the first stays at 6 and the camera goes on
    // chasing.
    EXPECT_EQ(game.ok("get chase /MainCam"), "ok 6 2 on");
    game.ok("exit " + kLevel3 + "/Container");
    EXPECT_EQ(game.ok("get chase /MainCam"), "ok 6 3 on");
}

TEST(RollingBall, TheReleasedBallTravelsItsPathAndTakesItsGroupAlong) {
    ConsoleSession game;
    loadLevel(game, 3);
    const std::string hazard = kLevel3 + "/Hazard1";
    EXPECT_EQ(game.ok("get active " + hazard + "/Ball"), "ok false");
    game.ok("enter " + hazard + "/Trigger");
    EXPECT_EQ(game.ok("get active " + hazard + "/Ball"), "ok true");
    game.ok("frames 30");
    const std::string halfway = game.ok("get position " + hazard + "/Ball");
    EXPECT_LT(numbersOf(halfway)[0], 12) << "moving toward the first point";
    // About 26 units at 12 units a second.
    game.ok("frames 90");
    // 120 frames are two seconds, about 24 of the 26 units, so the ball is still on its way. The
    // path ends near frame 130, and the 60 frames below run well past that.
    EXPECT_EQ(game.ok("get exists " + hazard), "ok true");
    game.ok("frames 60");
    // The whole hazard is removed at the end of the path, not just the ball.
    EXPECT_EQ(game.ok("get exists " + hazard), "ok false");
    EXPECT_EQ(game.ok("get exists " + hazard + "/Ball"), "ok false");
}

TEST(RollingBall, AGravityBallIsLetGoOnRelease) {
    ConsoleSession game;
    loadLevel(game, 3);
    const std::string hazard = kLevel3 + "/Hazard2";
    // This ball is held in place as a kinematic body until its trigger is entered; after that
    // physics moves it, with no path to follow. The change is read without running a frame, so it
    // has to be immediate.
    EXPECT_EQ(game.ok("get kinematic " + hazard + "/Ball"), "ok true");
    game.ok("enter " + hazard + "/Trigger");
    EXPECT_EQ(game.ok("get kinematic " + hazard + "/Ball"), "ok false");
}

TEST(Finish, AWinBelowTheBestLevelLeavesItAndStillPays) {
    struct Case {
        int played;  // -1: missing
        int expected;
    };
    // Winning level 2 raises a missing or lower record to 2 and leaves a 4 alone, so replaying an
    // early level never takes progress away.
    for (const Case c : {Case{-1, 2}, Case{1, 2}, Case{2, 2}, Case{4, 4}}) {
        ConsoleSession game;
        if (c.played >= 0) game.ok("set store PlayedLevel " + std::to_string(c.played));
        loadLevel(game, 2);
        // Sets the count directly instead of collecting: 4 coins pay 40, the same whatever the
        // record was.
        game.ok("set GamePlay.collectableValue 4");
        game.ok("enter " + kLevel2 + "/Finish");
        game.ok("frames 60");
        EXPECT_EQ(game.ok("get store PlayedLevel"), "ok " + std::to_string(c.expected)) << "played " << c.played;
        EXPECT_EQ(game.ok("get store Coins"), "ok 40");
    }
}

TEST(Finish, TheCameraCutsAtOnceAndTheVehicleFreezesOneSecondLater) {
    ConsoleSession game;
    loadLevel(game, 2);
    game.ok("frames 100");
    // The vehicle is under throttle when it enters the finish, so the later kinematic readings are
    // about stopping a driven car.
    game.ok("drive 1 0 0");
    game.ok("frames 60");
    const ConsoleReply r = game.send("enter " + kLevel2 + "/Finish");
    EXPECT_EQ(countOf(r.events, "event log \"SHOW INTERSTITIAL\""), 1);
    EXPECT_EQ(game.ok("get chase /MainCam"), "ok 6 3 off");
    // No frame has run since the finish was entered, so an exact match means the camera jumps to
    // its mount and doesn't glide there.
    EXPECT_EQ(game.ok("get position /MainCam"), game.ok("get position /Vehicles/Car0/FinishCam"));
    EXPECT_EQ(game.ok("get euler /MainCam"), game.ok("get euler /Vehicles/Car0/FinishCam"));
    EXPECT_EQ(game.ok("get active " + kLevel2 + "/Finish/Celebration/Burst2"), "ok true");
    // 59 frames and then one more place the freeze, the win panel and the completion event on the
    // same frame, the 60th.
    game.ok("frames 59");
    EXPECT_EQ(game.ok("get kinematic /Vehicles/Car0"), "ok false") << "it rolls on for a second";
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok true");
    const ConsoleReply second = game.send("frames 1");
    EXPECT_EQ(game.ok("get kinematic /Vehicles/Car0"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok false");
    EXPECT_EQ(countOf(second.events, "event analytics level_complete level_index=2"), 1);
}

}  // namespace
