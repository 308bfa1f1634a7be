// Pause and resume, the control panel's time stop and the dimming of the controls.
#include <tuple>

#include "LevelSession.h"

namespace {

const std::string kCar = "/Vehicles/Car0";

class InLevelMenu : public ::testing::Test {
protected:
    // Loads level 2 and runs 100 frames first, because the tests press or read controls under
    // /Canvas/DrivingOverlay, which must be up by then.
    void SetUp() override {
        loadLevel(game, 2);
        game.ok("frames 100");  // the driving overlay is up
    }
    ConsoleSession game;
};

// Runs the whole sequence twice, once from each engine state, to show that pause flips the engine
// instead of switching it off. Each pass builds its own session rather than using the fixture, so
// nothing left by the first pass can reach the second.
TEST(PauseMenu, PauseAndResumeToggleTheEngineAndLeaveDragAtFiveHundredths) {
    for (bool engineOnAtStart : {true, false}) {
        ConsoleSession session;
        loadLevel(session, 2);
        session.ok("frames 100");
        // The level starts with the engine on, so one toggle gives the second pass its engine-off
        // start.
        if (!engineOnAtStart) session.ok("call CarController.toggleEngine");
        const std::string before = engineOnAtStart ? "ok on" : "ok off";
        // With the engine off at the start, pausing turns it on and resuming turns it off again; a
        // pause that simply switched it off would fail the second pass.
        const std::string toggled = engineOnAtStart ? "ok off" : "ok on";
        session.ok("call GamePlay.pause");
        EXPECT_EQ(session.ok("get engine " + kCar), toggled);
        // Drag is 20 while paused and 0.05 after resuming, whichever state the engine was in.
        EXPECT_EQ(session.ok("get drag " + kCar), "ok 20");
        EXPECT_EQ(session.ok("get active /Canvas/PausePanel"), "ok true");
        EXPECT_EQ(session.ok("get active /Canvas/PausePanel/PauseImg"), "ok true");
        EXPECT_EQ(session.ok("get active /Canvas/DrivingOverlay"), "ok false");
        EXPECT_EQ(session.ok("get text /Canvas/PausePanel/Level"), "ok \"2\"");
        EXPECT_EQ(session.ok("get timescale"), "ok 1") << "pause does not stop time";
        EXPECT_EQ(session.ok("get tween /Canvas/PausePanel/Resume"), "ok 1");
        session.ok("call GamePlay.resume");
        EXPECT_EQ(session.ok("get engine " + kCar), before);
        EXPECT_EQ(session.ok("get drag " + kCar), "ok 0.05");
        EXPECT_EQ(session.ok("get active /Canvas/PausePanel"), "ok false");
        EXPECT_EQ(session.ok("get active /Canvas/DrivingOverlay"), "ok true");
    }
}

// At a time scale of 0.001 the coin's 0.5 scaled seconds last 500 unscaled ones. After 499 it has
// seen 0.499 and is still shown; 1.1 more makes 0.5001 and it is gone.
TEST_F(InLevelMenu, TheControlPanelSlowsScaledWaitsAThousandfold) {
    game.ok("call GamePlay.openControls");
    EXPECT_EQ(game.ok("get timescale"), "ok 0.001");
    EXPECT_EQ(game.ok("get active /Canvas/ControlPanel"), "ok true");
    const std::string coin = "/Levels/Level2/Coins/Coin1";
    game.ok("enter " + coin);  // hidden after 0.5 scaled seconds
    game.ok("wait 499");
    EXPECT_EQ(game.ok("get active " + coin), "ok true");
    game.ok("wait 1.1");
    EXPECT_EQ(game.ok("get active " + coin), "ok false");
}

// Opens the control panel over the pause panel. Closing it must bring the time scale back to 1 and
// leave the pause panel standing, so the player returns to where the panel was opened from.
TEST_F(InLevelMenu, ClosingTheControlPanelRestoresTimeAlsoOverThePausePanel) {
    game.ok("call GamePlay.pause");
    game.ok("call GamePlay.openControls");
    EXPECT_EQ(game.ok("get active /Canvas/PausePanel"), "ok true");
    game.ok("call GamePlay.closeControls");
    EXPECT_EQ(game.ok("get timescale"), "ok 1");
    EXPECT_EQ(game.ok("get active /Canvas/ControlPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/PausePanel"), "ok true");
}

// The control panel opened from the pause panel: its title grows to full size although
// scaled time nearly stands; it sets the steering as the menu's settings do, takes tilt's
// calibration and dims the controls, and the level drives with what it set.
TEST_F(InLevelMenu, TheControlPanelSetsSteeringCalibrationAndDimming) {
    const std::string panel = "/Canvas/ControlPanel";
    game.ok("press /Canvas/DrivingOverlay/Pause");
    EXPECT_EQ(game.ok("press /Canvas/PausePanel/Controls"), "ok /Canvas/PausePanel/Controls");
    // Half a second is only 0.0005 scaled seconds here, so a title that grew by scaled time would
    // still be far from its full 80.
    game.ok("wait 0.5");
    EXPECT_EQ(game.ok("get timescale"), "ok 0.001");
    EXPECT_NEAR(numbersOf(game.ok("get ui-rect " + panel + "/ControlImg/Title"))[3], 80, 0.5) << "full size";
    EXPECT_EQ(game.ok("get interactable " + panel + "/Buttons"), "ok false") << "the scheme in force";
    EXPECT_EQ(game.ok("get active " + panel + "/TiltCalibrate"), "ok false");

    // One steering button: the last part of its path, the word `get steering` answers once it is
    // pressed, and whether tilt's calibrate button and hint should then show.
    struct Choice {
        const char* button;
        const char* steering;
        bool calibrate;
    };
    // Tilt comes last on purpose: the calibration below needs its button showing, and the checks
    // after resuming expect tilt to be the scheme in force.
    for (const Choice& c : {Choice{"Steering", "wheel", false}, Choice{"Tilt", "tilt", true}}) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(game.ok("press " + panel + "/" + c.button), "ok " + panel + "/" + c.button);
        EXPECT_EQ(game.ok("get steering"), std::string("ok ") + c.steering);
        EXPECT_EQ(game.ok("get interactable " + panel + "/" + c.button), "ok false");
        EXPECT_EQ(game.ok("get color " + panel + "/" + c.button), "ok 0 1 0 1");
        EXPECT_EQ(game.ok("get active " + panel + "/TiltCalibrate"), c.calibrate ? "ok true" : "ok false");
        EXPECT_EQ(game.ok("get active " + panel + "/TiltHint"), c.calibrate ? "ok true" : "ok false");
    }
    // Calibrating takes the tilt held at the moment of the press as the rest position, so the tilt
    // has to be set first.
    game.ok("set tilt -0.2");
    EXPECT_EQ(game.ok("press " + panel + "/TiltCalibrate"), "ok " + panel + "/TiltCalibrate");
    EXPECT_EQ(game.ok("get tilt-rest"), "ok -0.2");
    EXPECT_EQ(game.ok("get active " + panel + "/TiltCalibrated"), "ok true");
    // The dimming switch, on, off and on again: off puts back the controls' own alpha.
    const std::string throttle = "/Canvas/DrivingOverlay/Controls/Throttle";
    // Each row is the button to press, the one that must show afterwards, and the throttle's
    // alpha. The last row leaves the controls dimmed, which the check after resuming relies on.
    // Alpha is written 1.0, not 1, since all rows must be tuples of the same type.
    for (const auto& [press, shown, alpha] : {std::tuple{"/DimOn", "/DimOff", 0.7}, std::tuple{"/DimOff", "/DimOn", 1.0},
                                              std::tuple{"/DimOn", "/DimOff", 0.7}}) {
        SCOPED_TRACE(press);
        EXPECT_EQ(game.ok("press " + panel + press), "ok " + panel + press);
        EXPECT_EQ(game.ok("get active " + panel + shown), "ok true");
        EXPECT_NEAR(numbersOf(game.ok("get color " + throttle))[3], alpha, 1e-6);
    }
    // Closing has to uncover the pause panel again, or the Resume press that follows would have
    // nothing to land on.
    EXPECT_EQ(game.ok("press " + panel + "/Close"), "ok " + panel + "/Close");
    EXPECT_EQ(game.ok("get active /Canvas/PausePanel"), "ok true");

    game.ok("press /Canvas/PausePanel/Resume");
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay/Controls/Left"), "ok false") << "tilt steers";
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay/Controls/Wheel"), "ok false");
    EXPECT_NEAR(numbersOf(game.ok("get color " + throttle))[3], 0.7, 1e-6);
    // The rest position is -0.2 from the calibration, so holding -0.2 again must read as 0.
    game.ok("set tilt -0.2");
    EXPECT_EQ(game.ok("get tilt"), "ok 0") << "held as calibrated: straight";
}

// Pressed before the panel's first frame has marked the scheme: that marking keeps the note.
TEST_F(InLevelMenu, ACalibrationTakenAtOnceStaysNoted) {
    const std::string panel = "/Canvas/ControlPanel";
    for (const char* control : {"/Canvas/DrivingOverlay/Pause", "/Canvas/PausePanel/Controls", "/Canvas/ControlPanel/Tilt",
                                "/Canvas/ControlPanel/TiltCalibrate"})
        EXPECT_EQ(game.ok(std::string("press ") + control), std::string("ok ") + control);
    // The presses above run no frames of their own accord in this test; these two let the panel
    // mark the scheme, and only then is the note checked.
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get active " + panel + "/TiltCalibrated"), "ok true");
}

// Two calls tell setting from multiplying: scaling the alpha by 0.7 each time would end at 0.49.
// Red, green and blue must stay as they were.
TEST_F(InLevelMenu, DimmingTheControlsTwiceLeavesTheirAlphaAtSevenTenths) {
    const std::string left = "/Canvas/DrivingOverlay/Controls/Left";
    const auto before = numbersOf(game.ok("get color " + left));
    game.ok("call GamePlay.setControlsOpacity");
    game.ok("call GamePlay.setControlsOpacity");
    const auto after = numbersOf(game.ok("get color " + left));
    // Stops the test here if the colour lacks four numbers, since the lines below index up to the
    // fourth.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(std::vector<double>(after.begin(), after.begin() + 3), std::vector<double>(before.begin(), before.begin() + 3));
    EXPECT_NEAR(after[3], 0.7, 1e-6);
    EXPECT_NEAR(numbersOf(game.ok("get color /Canvas/DrivingOverlay/Controls/Wheel"))[3], 0.7, 1e-6);
}

}  // namespace
