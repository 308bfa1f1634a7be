// The level's opening: the first level's fly-through with its skip, the short start
// of the other levels, and the steering hints that follow the control scheme.
#include "LevelSession.h"

namespace {

const std::string kOverlay = "/Canvas/DrivingOverlay";

// Frames run, one at a time, until OBJ is active (or the limit passes: -1).
int framesUntilActive(ConsoleSession& game, const std::string& object, int limit = 2000) {
    // The count starts at 1 and the check follows the frame, so an object that was active before
    // the call also gives 1.
    for (int frames = 1; frames <= limit; ++frames) {
        game.ok("frames 1");
        if (game.ok("get active " + object) == "ok true") return frames;
    }
    // Callers assert a result above 0, which turns a timeout into a failure instead of a frame
    // count.
    return -1;
}

// The index is one less than the number in the name of the point being flown to: 1 while the
// camera waits on Point1, 3 on the leg that ends at Point4.
int framesUntilHeadingFor(ConsoleSession& game, int point, int limit = 2000) {
    for (int frames = 1; frames <= limit; ++frames) {
        game.ok("frames 1");
        if (game.ok("get LevelLoading.startIndex") == "ok " + std::to_string(point)) return frames;
    }
    return -1;
}

TEST(StartSequence, LevelsTwoAndUpGiveControlAtOnePointSixSeconds) {
    for (int level : {2, 3, 4}) {
        ConsoleSession game;
        loadLevel(game, level);  // frame 1: the scene starts
        EXPECT_EQ(game.ok("get camera /MainCam/MainCamSub"), "ok true");
        EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok true");
        EXPECT_EQ(game.ok("get text /Canvas/StartPanel/LevelNumber"), "ok \"" + std::to_string(level) + "\"");
        game.ok("frames 35");
        EXPECT_EQ(game.ok("get tween /Canvas/StartPanel"), "ok 0");
        game.ok("frames 1");
        EXPECT_EQ(game.ok("get tween /Canvas/StartPanel"), "ok 1") << "played at 0.6 s";
        game.ok("frames 59");
        EXPECT_EQ(game.ok("get active " + kOverlay), "ok false") << "level " << level;
        game.ok("frames 1");
        EXPECT_EQ(game.ok("get active " + kOverlay), "ok true") << "level " << level << " at 1.6 s";
        EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok false");
        EXPECT_EQ(game.ok("get active /StartCam"), "ok false");
    }
}

// Follows one whole flight: the wait on the first point, the moving camera, the arrival, the
// switch to the car's camera and the hand-over to the player.
TEST(FlyThrough, StartsOnTheFirstPointAndHandsOverTwoPointThreeSecondsAfterTheLast) {
    ConsoleSession game;
    loadLevel(game, 1);
    EXPECT_EQ(game.ok("get active /StartCam"), "ok true");
    EXPECT_EQ(game.ok("get position /StartCam"), game.ok("get position /FlyThrough/Point1"));
    EXPECT_EQ(game.ok("get euler /StartCam"), game.ok("get euler /FlyThrough/Point1"));
    EXPECT_EQ(game.ok("get LevelLoading.startIndex"), "ok 1");
    EXPECT_EQ(game.ok("get active /Canvas/SkipButton"), "ok true");
    EXPECT_EQ(game.ok("get camera /MainCam/MainCamSub"), "ok false");
    game.ok("frames 59");
    EXPECT_EQ(game.ok("get position /StartCam"), game.ok("get position /FlyThrough/Point1")) << "a second's wait";
    // Two frames cover the end of the wait and the first movement after it.
    game.ok("frames 2");
    EXPECT_NE(game.ok("get position /StartCam"), game.ok("get position /FlyThrough/Point1"));
    EXPECT_EQ(game.ok("get euler /StartCam"), game.ok("get euler /FlyThrough/Point1")) << "only its position moves";

    // The start panel marks the arrival. The length of the flight is not fixed here, only that it
    // ends within the limit.
    const int flight = framesUntilActive(game, "/Canvas/StartPanel");
    ASSERT_GT(flight, 0);
    // The camera may stop a little off the point, so it is compared within 0.5 and not for
    // equality.
    EXPECT_TRUE(near(game.ok("get position /StartCam"), game.ok("get position /FlyThrough/Point4"), 0.5));
    EXPECT_EQ(game.ok("get LevelLoading.startIndex"), "ok 3");
    game.ok("frames 18");
    EXPECT_EQ(game.ok("get active /StartCam"), "ok false") << "0.3 s after arriving";
    EXPECT_EQ(game.ok("get camera /MainCam/MainCamSub"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/GamePlayBtn"), "ok true");
    // Counted from the arrival, 18 + 119 = 137 frames is one short of the 138 that make 2.3 s.
    game.ok("frames 119");
    EXPECT_EQ(game.ok("get active " + kOverlay), "ok false");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get active " + kOverlay), "ok true") << "2.3 s after arriving";
    EXPECT_EQ(game.ok("get active /Canvas/DemoPanel"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/StartPanel"), "ok false");
    game.ok("call LevelLoading.closeDemo");
    EXPECT_EQ(game.ok("get active /Canvas/DemoPanel"), "ok false");
}

// Times the last leg in an ordinary flight, then in a second game where the skip jumps straight to
// its start, and compares the two frame counts.
TEST(FlyThrough, TheSkipFliesTheLastLegAtTwiceTheSpeed) {
    int plainLeg = 0;
    {
        ConsoleSession game;
        loadLevel(game, 1);
        // The count has to begin as the last leg does; the legs before it would make the plain
        // time too long.
        ASSERT_GT(framesUntilHeadingFor(game, 3), 0);
        plainLeg = framesUntilActive(game, "/Canvas/StartPanel");
        ASSERT_GT(plainLeg, 0);
    }
    ConsoleSession game;
    loadLevel(game, 1);
    game.ok("frames 90");  // both chains will step: the first has left its 1-second wait
    game.ok("call LevelLoading.SkipButtonCamAnim");
    EXPECT_EQ(game.ok("get position /StartCam"), game.ok("get position /FlyThrough/Point3"));
    // The skip moves the camera to Point3 but leaves it turned as it was on the first point.
    EXPECT_EQ(game.ok("get euler /StartCam"), game.ok("get euler /FlyThrough/Point1"));
    EXPECT_EQ(game.ok("get active /Canvas/SkipButton"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/GamePlayBtn"), "ok true");
    const int skippedLeg = framesUntilActive(game, "/Canvas/StartPanel");
    ASSERT_GT(skippedLeg, 0);
    // The tolerance is in frames: a plain leg of 100 would allow 46 to 54 for the skipped one.
    EXPECT_NEAR(skippedLeg, plainLeg / 2.0, 4) << "plain last leg " << plainLeg << " frames";
    // Two frames more than the 138 from arrival to hand-over.
    game.ok("frames 140");
    EXPECT_EQ(game.ok("get active " + kOverlay), "ok true");
}

TEST(FlyThrough, TheSteeringHintsFollowTheControlScheme) {
    struct Case {
        const char* scheme;
        bool left, right, wheel;
    };
    const Case cases[] = {{"buttons", true, true, false}, {"wheel", false, false, true}, {"tilt", false, false, false}};
    for (const Case& c : cases) {
        ConsoleSession game;
        // The scheme is set before the level loads, so it is already in force when the opening
        // runs.
        game.ok(std::string("set steering ") + c.scheme);
        loadLevel(game, 1);
        game.ok("call LevelLoading.SkipButtonCamAnim");
        ASSERT_GT(framesUntilActive(game, kOverlay), 0) << c.scheme;
        // The three hints are read on the very frame the driving overlay appears.
        auto shown = [&](const char* hint) { return game.ok(std::string("get active /Canvas/Hints/") + hint) == "ok true"; };
        EXPECT_EQ(shown("LeftHint"), c.left) << c.scheme;
        EXPECT_EQ(shown("RightHint"), c.right) << c.scheme;
        EXPECT_EQ(shown("SteeringHint"), c.wheel) << c.scheme;
        EXPECT_EQ(game.ok("get active /Canvas/DemoPanel"), "ok true") << c.scheme;
    }
}

// The hints explain the driving controls; once the level ends (won or failed) they go.
TEST(FlyThrough, TheSteeringHintsGoWhenTheLevelEnds) {
    for (const std::string ending : {"enter /Levels/Level1/Finish", "call GamePlay.levelFailed"}) {
        ConsoleSession game;
        // With buttons both the left and the right hint are shown, so there is something to hide
        // on each side.
        game.ok("set steering buttons");
        loadLevel(game, 1);
        game.ok("call LevelLoading.SkipButtonCamAnim");
        ASSERT_GT(framesUntilActive(game, kOverlay), 0);
        game.ok("frames 240");  // the skipped intro's first chain hands over again meanwhile
        // Makes sure the hints are still up just before the ending, so that it is the ending that
        // removes them.
        ASSERT_EQ(game.ok("get active /Canvas/Hints/LeftHint"), "ok true");
        game.ok(ending);
        // One frame is all the hints get to disappear.
        game.ok("frames 1");
        EXPECT_EQ(game.ok("get active /Canvas/Hints/LeftHint"), "ok false") << ending;
        EXPECT_EQ(game.ok("get active /Canvas/Hints/RightHint"), "ok false") << ending;
    }
}

}  // namespace
