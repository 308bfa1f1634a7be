// The respawn offer's countdown and putting the vehicle back, at the start marker or
// at the last checkpoint.
#include <cmath>

#include "LevelSession.h"

namespace {

const std::string kCar = "/Vehicles/Car0";
const std::string kFailZone = "/Levels/Level2/FailZones/FailZone1";
const std::string kCheckPoint = "/Levels/Level2/CheckPoints/CheckPoint1";

class Respawn : public ::testing::Test {
protected:
    // The scene paths named above all lie in Level 2, so that level has to be loaded before any of
    // them is entered or read.
    void SetUp() override { loadLevel(game, 2); }
    // The third entry into one fail zone opens the respawn panel.
    void openRespawnPanel() {
        // A single entry already puts the car back by itself, as the tests further down check;
        // only the repeated entries into the same zone lead to the offer. No frames pass between
        // the three, so the countdown starts from a known frame.
        game.ok("enter " + kFailZone);
        game.ok("enter " + kFailZone);
        game.ok("enter " + kFailZone);
    }
    double fill() { return numberOf(game.ok("get fill /Canvas/RespawnPanel/Countdown")); }
    ConsoleSession game;
};

// Walks the whole countdown at 60 frames a second. The fill grows by 0.2 at frames 120, 180, 240,
// 300 and 360, and the last of these closes the offer and fails the level.
TEST_F(Respawn, TheCountdownFillsAFifthEachStepAndFailsAtSixSeconds) {
    openRespawnPanel();
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok false");
    EXPECT_EQ(game.ok("get kinematic " + kCar), "ok true") << "the panel freezes the vehicle";
    EXPECT_EQ(game.ok("get GamePlay.isRounine"), "ok true");
    struct Step {
        // Frames to run since the row before, not since the panel opened.
        int frames;
        double fill;
        int timer;
    };
    // 2 s to the first step, then one a second.
    const Step steps[] = {{119, 0, 0}, {1, 0.2, 1}, {59, 0.2, 1}, {1, 0.4, 2}, {60, 0.6, 3}, {60, 0.8, 4}, {59, 0.8, 4}};
    // The rows add up to 119 + 1 + 59 + 1 + 60 + 60 + 59 = 359 frames, one short of six seconds.
    // The pairs 119 then 1 and 59 then 1 pin a step to its exact frame: a step that came one frame
    // early or late would fail one row of the pair.
    for (const Step& s : steps) {
        game.ok("frames " + std::to_string(s.frames));
        EXPECT_NEAR(fill(), s.fill, 1e-5) << "after " << s.frames << " more frames";
        EXPECT_EQ(game.ok("get GamePlay.timer"), "ok " + std::to_string(s.timer));
        // The text runs opposite to the timer: 5 at timer 0, down to 1 at timer 4.
        EXPECT_EQ(game.ok("get text /Canvas/RespawnPanel/Seconds"), "ok \"" + std::to_string(5 - s.timer) + "\"")
            << "the seconds left, one a step";
    }
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok false");
    // Frame 360. It is sent with send rather than ok because the events raised during this one
    // frame are needed, to check that the failure is reported exactly once.
    const ConsoleReply last = game.send("frames 1");
    EXPECT_NEAR(fill(), 1, 1e-6);
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok true");
    EXPECT_EQ(countOf(last.events, "event analytics level_fail level_index=2"), 1);
}

// Stopping the countdown and moving the car are two separate calls here: respawnClicked only ends
// the routine, and respawnOnBtn then does the move.
TEST_F(Respawn, RespawnClickedStopsTheCountdownAndTheButtonGoesToTheCheckpoint) {
    game.ok("enter " + kCheckPoint);
    openRespawnPanel();
    game.ok("frames 210");  // 3.5 s
    game.ok("call GamePlay.respawnClicked");
    // By frame 210 the steps at frames 120 and 180 have run and the one at 240 has not, hence
    // timer 2 and fill 0.4.
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 2");
    EXPECT_EQ(game.ok("get GamePlay.respawnRoutine"), "ok ended");
    // 210 + 300 = 510 frames, well past the 360 at which a countdown still running would have
    // failed the level.
    game.ok("frames 300");
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 2") << "no further step";
    EXPECT_NEAR(fill(), 0.4, 1e-5);
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok true") << "the panel is left as it is";

    game.ok("call GamePlay.respawnOnBtn /Canvas/RespawnPanel/Respawn");
    // 12 frames are the 0.2 s that a move to a checkpoint waits under the flash.
    game.ok("frames 12");
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position " + kCheckPoint), 1e-3));
}

TEST_F(Respawn, TheRespawnButtonStopsTheCountdownReleasesTheVehicleAndReturnsToDriving) {
    game.ok("frames 100");
    game.ok("enter " + kCheckPoint);
    openRespawnPanel();
    game.ok("frames 30");
    // The press comes 30 frames in, before the first step at 120, so the timer must still be 0 at
    // the end. The reply names the control that took the press.
    EXPECT_EQ(game.ok("press /Canvas/RespawnPanel/Respawn"), "ok /Canvas/RespawnPanel/Respawn");
    EXPECT_EQ(game.ok("get GamePlay.isRounine"), "ok false");
    EXPECT_EQ(game.ok("get kinematic " + kCar), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/RespawnPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok true");
    // Longer than the full 360 frames, so a routine left running would show up as a moved timer
    // and an open fail panel.
    game.ok("frames 400");
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 0");
    EXPECT_EQ(game.ok("get active /Canvas/FailPanel"), "ok false");
}

// The timer starts over with each offer but the image's fill does not. The first offer stops at
// 150 frames with one step done, fill 0.2; the second offer's first step then gives timer 1 but
// fill 0.2 + 0.2 = 0.4.
TEST_F(Respawn, ASecondOfferCountsFiveStepsFromWhereTheImageStopped) {
    openRespawnPanel();
    game.ok("frames 150");
    game.ok("call GamePlay.respawnClicked");
    // Entries are counted for each zone, so a different zone needs its own three to open the panel
    // again.
    const std::string second = "/Levels/Level2/FailZones/FailZone2";
    for (int i = 0; i < 3; ++i) game.ok("enter " + second);
    game.ok("frames 120");
    EXPECT_EQ(game.ok("get GamePlay.timer"), "ok 1");
    EXPECT_NEAR(fill(), 0.4, 1e-5);
}

// A fall caught while the car is moving and turning, at the start marker and at a
// checkpoint: the car is put back on the pose, at rest, and the level's start card
// stays down; the flash covers the move instead.
struct PutBack {
    // Also the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    bool checkpoint;
    int framesToMove;  // after the fall: the start marker at once, a checkpoint 0.2 s later
    std::string pose;
};
// Makes a failure message show the case's name; without it the framework would print the struct as
// raw bytes.
void PrintTo(const PutBack& p, std::ostream* os) { *os << p.name; }

class RespawnAtRest : public ::testing::TestWithParam<PutBack> {
protected:
    void SetUp() override { loadLevel(game, 2); }
    double speed() {
        const auto v = numbersOf(game.ok("get velocity " + kCar));
        return std::hypot(v.at(0), v.at(1), v.at(2));
    }
    // Heading only: a car set down level keeps it while it settles on its springs.
    double yaw() { return numbersOf(game.ok("get euler " + kCar)).at(1); }
    ConsoleSession game;
};

INSTANTIATE_TEST_SUITE_P(Respawn, RespawnAtRest,
                         ::testing::Values(PutBack{"StartMarker", false, 0, "/Levels/Level2/Start"},
                                           PutBack{"CheckPoint", true, 12, kCheckPoint}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RespawnAtRest, TheCarComesBackStillAndTheStartCardStaysDown) {
    const PutBack& c = GetParam();
    game.ok("frames 100");
    if (c.checkpoint) game.ok("enter " + kCheckPoint);
    game.ok("drive 1 1 0");  // full throttle, full lock: moving and turning
    game.ok("frames 90");
    // Asserted, not just expected: if the car never got moving, the later checks that no speed or
    // spin is left would prove nothing.
    ASSERT_GT(speed(), 1) << "the vehicle is moving";
    game.ok("enter " + kFailZone);
    EXPECT_EQ(game.ok("get active /Canvas/RespawnFlash"), "ok true");
    // The start marker case runs no frame at all, so the move must have happened inside the enter
    // command itself.
    if (c.framesToMove) game.ok("frames " + std::to_string(c.framesToMove));
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position " + c.pose), 1e-3));
    EXPECT_EQ(game.ok("get euler " + kCar), game.ok("get euler " + c.pose));
    EXPECT_EQ(game.ok("get velocity " + kCar), "ok 0 0 0");
    // The controls are let go before the car is freed, or full throttle would drive it off and
    // spoil the speed and heading checks below.
    game.ok("drive 0 0 0");
    // The hold ends 12 + 42 = 54 frames after the fall; this reaches frame 72.
    game.ok("frames 60");  // past the checkpoint's hold: the car is free again
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 0 0 0 0 0 0");
    EXPECT_LT(speed(), 1) << "no speed carried over from the fall";
    EXPECT_NEAR(yaw(), numbersOf(game.ok("get euler " + c.pose)).at(1), 1) << "no spin carried over";
    EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok false") << "the start card does not replay";
    EXPECT_EQ(game.ok("get active /Canvas/RespawnFlash"), "ok false") << "the flash has faded and gone";
}

// Finds both edges of the hold to the frame: free at frame 11 after the fall, moved and locked at
// 12, still locked at 53, free at 54. The lock thus lasts 42 frames, which is 0.7 s.
TEST_F(Respawn, AtACheckpointTheFlashCoversAFifthOfASecondThenTheBodyIsLockedFor07) {
    game.ok("frames 100");
    game.ok("enter " + kCheckPoint);
    game.ok("frames 100");  // the level's start card is long down
    // Read before the fall and compared at the end, so that a start card that played between two
    // of the active checks would still be noticed.
    const int startCards = int(numberOf(game.ok("get tween /Canvas/StartPanel")));
    game.ok("enter " + kFailZone);
    EXPECT_EQ(game.ok("get active /Canvas/RespawnFlash"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok false");
    game.ok("frames 11");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 0 0 0 0 0 0");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 1 1 1 1 1 1");
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position " + kCheckPoint), 1e-4));
    EXPECT_EQ(game.ok("get euler " + kCar), game.ok("get euler " + kCheckPoint));
    game.ok("frames 41");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 1 1 1 1 1 1");
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position " + kCheckPoint), 1e-4)) << "held still";
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get locks " + kCar), "ok 0 0 0 0 0 0");
    EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok false");
    EXPECT_EQ(int(numberOf(game.ok("get tween /Canvas/StartPanel"))), startCards) << "the start card never played";
}

TEST_F(Respawn, AfterARestartARespawnGoesToTheStartAgain) {
    game.ok("enter " + kCheckPoint);
    game.ok("call GamePlay.restart");
    game.ok("frames 2");
    // The checkpoint must be forgotten by now; the fall below then moves the car at once, with no
    // frames run in between, as it does for the start marker.
    EXPECT_EQ(game.ok("get LevelLoading.checkPoint"), "ok none");
    game.ok("enter " + kFailZone);
    EXPECT_TRUE(near(game.ok("get position " + kCar), game.ok("get position /Levels/Level2/Start"), 1e-4));
}

}  // namespace
