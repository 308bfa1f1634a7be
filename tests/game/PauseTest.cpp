// Pause and resume, the control panel's time stop and the dimming of the controls.
#include "LevelSession.h"

namespace {

// Drives level 2 through the console and checks what pausing, the control panel and the dimming of
// the controls change. Pausing flips the engine, raises the drag and swaps the driving overlay for
// the pause panel while time runs on; resuming undoes this. The control panel instead lowers the
// time scale, and closing it sets the scale back to 1 without touching a pause panel below it. The
// pause test loads a session for each engine state, and the other tests use the fixture's session.
const std::string kCar = "/Vehicles/Car0";

class InLevelMenu : public ::testing::Test {
protected:
    void SetUp() override {
        loadLevel(game, 2);
        game.ok("frames 100");  // the driving overlay is up
    }
    ConsoleSession game;
};

TEST(PauseMenu, PauseAndResumeToggleTheEngineAndLeaveDragAtFiveHundredths) {
    // Both start states are needed to tell a toggle from a plain switch-off. An engine that is on
    // goes off and on again, while one that is off is started by the pause and stopped by the
    // resume.
    for (bool engineOnAtStart : {true, false}) {
        ConsoleSession session;
        loadLevel(session, 2);
        session.ok("frames 100");
        // The engine is on once the level has loaded, so a single toggle gives the other start
        // state.
        if (!engineOnAtStart) session.ok("call CarController.toggleEngine");
        const std::string before = engineOnAtStart ? "ok on" : "ok off";
        const std::string toggled = engineOnAtStart ? "ok off" : "ok on";
        session.ok("call GamePlay.pause");
        EXPECT_EQ(session.ok("get engine " + kCar), toggled);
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

TEST_F(InLevelMenu, TheControlPanelSlowsScaledWaitsAThousandfold) {
    game.ok("call GamePlay.openControls");
    EXPECT_EQ(game.ok("get timescale"), "ok 0.001");
    EXPECT_EQ(game.ok("get active /Canvas/ControlPanel"), "ok true");
    const std::string coin = "/Levels/Level2/Coins/Coin1";
    // At a time scale of 0.001 the coin's 0.5 seconds take 500 unscaled ones. After 499 the scaled
    // clock stands at 0.499 and the coin is still there; after 500.1 it has passed 0.5.
    game.ok("enter " + coin);  // hidden after 0.5 scaled seconds
    game.ok("wait 499");
    EXPECT_EQ(game.ok("get active " + coin), "ok true");
    game.ok("wait 1.1");
    EXPECT_EQ(game.ok("get active " + coin), "ok false");
}

TEST_F(InLevelMenu, ClosingTheControlPanelRestoresTimeAlsoOverThePausePanel) {
    game.ok("call GamePlay.pause");
    game.ok("call GamePlay.openControls");
    EXPECT_EQ(game.ok("get active /Canvas/PausePanel"), "ok true");
    game.ok("call GamePlay.closeControls");
    EXPECT_EQ(game.ok("get timescale"), "ok 1");
    EXPECT_EQ(game.ok("get active /Canvas/ControlPanel"), "ok false");
    EXPECT_EQ(game.ok("get active /Canvas/PausePanel"), "ok true");
}

TEST_F(InLevelMenu, DimmingTheControlsTwiceLeavesTheirAlphaAtSevenTenths) {
    const std::string left = "/Canvas/DrivingOverlay/Controls/Left";
    const auto before = numbersOf(game.ok("get color " + left));
    game.ok("call GamePlay.setControlsOpacity");
    // The second call shows that the alpha is set and not multiplied: two factors of 0.7 would
    // leave 0.49 of the first value.
    game.ok("call GamePlay.setControlsOpacity");
    const auto after = numbersOf(game.ok("get color " + left));
    // This has to stop the test when the reply is short, because the lines below read the fourth
    // number and step three places into the list.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(std::vector<double>(after.begin(), after.begin() + 3), std::vector<double>(before.begin(), before.begin() + 3));
    EXPECT_NEAR(after[3], 0.7, 1e-6);
    EXPECT_NEAR(numbersOf(game.ok("get color /Canvas/DrivingOverlay/Controls/Wheel"))[3], 0.7, 1e-6);
}

}  // namespace
