// The respawn offer's countdown and putting the vehicle back, at the start marker or
// at the last checkpoint.
#include "LevelSession.h"

namespace {

// Enters fail zones and checkpoints of level 2 by command and checks where the vehicle ends up and
// when. A single entry puts the vehicle back, at once on the start marker or behind a short
// overlay at a checkpoint. A third entry into the same zone offers a respawn with a countdown that
// ends in the fail panel unless it is stopped. Waits are counted in frames at 60 a second, so a
// check can sit on either side of the frame in which something happens.
const std::string kCar = "/Vehicles/Car0";
const std::string kFailZone = "/Levels/Level2/FailZones/FailZone1";
const std::string kCheckPoint = "/Levels/Level2/CheckPoints/CheckPoint1";

class Respawn : public ::testing::Test {
protected:
    void SetUp() override { loadLevel(game, 2); }
    // The third entry into one fail zone opens the respawn panel.
    void openRespawnPanel() {
        game.ok("enter " + kFailZone);
        game.ok("enter " + kFailZone);
        game.ok("enter " + kFailZone);
    }
    double fill() { return numberOf(game.ok("get fill /Canvas/RespawnPanel/Countdown")); }
    ConsoleSession game;
};

TEST_F(Respawn, TheCountdownFillsAFifthEachStepAndFailsAtSixSeconds) {
    openRespawnPanel();
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok false");
    EXPECT_EQ(game.ok("get kinematic " + kCar), "ok true") << "the panel freezes the vehicle";
    EXPECT_EQ(game.ok("get GamePlay.isRounine"), "ok true");
    struct Step {
        int frames;
        double fill;
        int timer;
    };
    // 2 s to the first step, then one a second.
    const Step steps[] = {{119, 0, 0}, {1, 0.2, 1}, {59, 0.2, 1}, {1, 0.4, 2}, {60, 0.6, 3}, {60, 0.8, 4}, {59, 0.8, 4}};
    // The frames add up from step to step: 119 + 1 is 120, or 2 seconds, and the next changes fall
    // on frames 180, 240 and 300. The last entry stops at 359, one frame before the fail. The fill
    // is a fifth of the timer, so timer 3 gives 0.6 with 2 seconds left.
    for (const Step& s : steps) {
        game.ok("frames " + std::to_string(s.frames));
        EXPECT_NEAR(fill(), s.fill, 1e-5) << "after " << s.frames << " more frames";
        EXPECT_EQ(game.ok("get GamePlay.timer"), "ok " + std::to_string(s.timer));
        EXPECT_EQ(game.ok("get text /Canvas/RespawnPanel/Seconds"), "ok \"" + std::to_string(5 - s.timer) + "\"")
            << "the seconds left, one a step";
    }
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok false");
    // The last frame is sent by itself so that its reply holds the events of frame 360 and no
    // earlier ones.
    const ConsoleReply last = game.send("frames 1");
    EXPECT_NEAR(fill(), 1, 1e-6);
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok true");
    EXPECT_EQ(countOf(last.events, "event analytics level_fail level_index=2"), 1);
}

TEST_F(Respawn, RespawnClickedStopsTheCountdownAndTheButtonGoesToTheCheckpoint) {
    game.ok("enter " + kCheckPoint);
    openRespawnPanel();
    // The steps at 2 and 3 seconds have run, which gives timer 2 and a fill of 0.4.
    game.ok("frames 210");  // 3.5 s
    game.ok("call GamePlay.respawnClicked");
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 2");
    EXPECT_EQ(game.ok("get GamePlay.respawnRoutine"), "ok ended");
    // Five more seconds bring the total to 8.5, well past the sixth second at which a running
    // countdown would fail the level.
    game.ok("frames 300");
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 2") << "no further step";
    EXPECT_NEAR(fill(), 0.4, 1e-5);
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok true") << "the panel is left as it is";

    // The call above stopped the countdown but left the vehicle alone; this one moves it. The 12
    // frames are the fifth of a second that the overlay shows before the move.
    game.ok("call GamePlay.respawnOnBtn /Canvas/RespawnPanel/Respawn");
    game.ok("frames 12");
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position " + kCheckPoint), 1e-3));
}

TEST_F(Respawn, TheRespawnButtonStopsTheCountdownReleasesTheVehicleAndReturnsToDriving) {
    game.ok("frames 100");
    game.ok("enter " + kCheckPoint);
    openRespawnPanel();
    // Half a second is too early for the first step, so the timer is still 0 when the button is
    // pressed. It must stay there for the 400 frames below, which go past the 6 seconds of a full
    // countdown.
    game.ok("frames 30");
    EXPECT_EQ(game.ok("press /Canvas/RespawnPanel/Respawn"), "ok /Canvas/RespawnPanel/Respawn");
    EXPECT_EQ(game.ok("get GamePlay.isRounine"), "ok false");
    EXPECT_EQ(game.ok("get kinematic " + kCar), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok true");
    game.ok("frames 400");
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 0");
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok false");
}

TEST_F(Respawn, ASecondOfferCountsFiveStepsFromWhereTheImageStopped) {
    openRespawnPanel();
    // After 2.5 seconds one step has run, leaving timer 1 and a fill of 0.2. The second offer
    // counts its timer from 0 again, but its first step adds to the old fill: the timer reads 1
    // while the image reads 0.4.
    game.ok("frames 150");
    game.ok("call GamePlay.respawnClicked");
    const std::string second = "/Levels/Level2/FailZones/FailZone2";
    for (int i = 0; i < 3; ++i) game.ok("enter " + second);
    game.ok("frames 120");
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 1");
    EXPECT_NEAR(fill(), 0.4, 1e-5);
}

TEST_F(Respawn, BeforeAnyCheckpointTheVehicleLandsOnTheStartInTheSameFrameKeepingItsVelocity) {
    game.ok("frames 100");
    game.ok("drive 1 0 0");
    game.ok("frames 90");
    // The velocity is read just before the zone is entered, and no frame runs between that entry
    // and the checks. The replies can therefore be compared as exact text.
    const std::string velocity = game.ok("get velocity " + kCar);
    ASSERT_GT(numbersOf(velocity)[2], 1) << "the vehicle is moving";
    game.ok("enter " + kFailZone);
    EXPECT_EQ(game.ok("get position " + kCar), game.ok("get position /Levels/Level2/Start"));
    EXPECT_EQ(game.ok("get euler " + kCar), game.ok("get euler /Levels/Level2/Start"));
    EXPECT_EQ(game.ok("get velocity " + kCar), velocity);
    EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok false") << "no overlay";
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 0 0 0 0 0 0") << "no lock";
}

TEST_F(Respawn, AtACheckpointTheOverlayShowsAFifthOfASecondThenTheBodyIsLockedFor07) {
    game.ok("frames 100");
    game.ok("enter " + kCheckPoint);
    // The count of the panel's tweens is taken beforehand, so that the check below looks for one
    // more and doesn't depend on how many ran earlier.
    const int tweensBefore = int(numberOf(game.ok("get tween /Canvas/StartPanel")));
    game.ok("enter " + kFailZone);
    EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok true");
    // Frame 12 is the fifth of a second: after 11 frames the body is still free, and one more
    // moves and locks it. The lock then lasts 42 frames, or 0.7 seconds, so it still holds after
    // 41.
    game.ok("frames 11");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 0 0 0 0 0 0");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 1 1 1 1 1 1");
    EXPECT_EQ(int(numberOf(game.ok("get tween /Canvas/StartPanel"))), tweensBefore + 1);
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position " + kCheckPoint), 1e-4));
    EXPECT_EQ(game.ok("get euler " + kCar), game.ok("get euler " + kCheckPoint));
    game.ok("frames 41");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 1 1 1 1 1 1");
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position " + kCheckPoint), 1e-4)) << "held still";
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 0 0 0 0 0 0");
    EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok false");
}

TEST_F(Respawn, AfterARestartARespawnGoesToTheStartAgain) {
    game.ok("enter " + kCheckPoint);
    game.ok("call GamePlay.restart");
    // The checkpoint is read once the restart has had frames to run. With none remembered, the
    // zone puts the vehicle on the start at once, and no wait is needed before the position is
    // read.
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get LevelLoading.checkPoint"), "ok none");
    game.ok("enter " + kFailZone);
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position /Levels/Level2/Start"), 1e-4));
}

}  // namespace
