// The windowed game driven as a player drives it: real key presses and mouse clicks
// from the X server (XTest) reach the game's window, and the console reads where
// the car went. The test brings its own Xvfb and skips only when Xvfb is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "ConsoleSession.h"
#include "LevelSession.h"
#include "XInput.h"
#include "XvfbSuite.h"
#include "../support/TestGl.h"

namespace {

class WindowInputTest : public sl::test::XvfbSuite<WindowInputTest> {
protected:
    void SetUp() override {
        if (!displayReady("the windowed input test needs it")) return;
        game = std::make_unique<ConsoleSession>(std::vector<std::string>{}, ConsoleSession::Display::Window);
        game->ok("frames 1");
        // The context is the one this run asked for.
        const std::string info = game->ok("get renderer-info");
        EXPECT_EQ(info.find(std::string("\"version\":\"") + sl::test::gles30Version) != std::string::npos,
                  sl::test::testingOnGles())
            << info;
        input = std::make_unique<XInput>();
        ASSERT_TRUE(input->findWindow("Stuntline")) << input->error();
    }

    // Level 1, freshly loaded, with the driving overlay up and the car standing at the start.
    void startLevel(const std::string& steering = "buttons") {
        for (const std::string& line : std::vector<std::string>{"set scene Main", "frames 1", "set store OpenedLevel 1",
                                                                "set store Player 0", "set steering " + steering,
                                                                "set scene GamePlay", "frames 1",
                                                                "call LevelLoading.SkipButtonCamAnim"})
            game->ok(line);
        for (int i = 0; i < 600 && game->ok("get active /Canvas/DrivingOverlay") != "ok true"; ++i) game->ok("frames 1");
        ASSERT_EQ(game->ok("get active /Canvas/DrivingOverlay"), "ok true");
        // The first level's demo panel covers the controls: a real click on its button closes it.
        for (int i = 0; i < 120 && game->ok("get active /Canvas/DemoPanel") != "ok true"; ++i) game->ok("frames 1");
        const auto close = mouseOn("/Canvas/DemoPanel/Close");
        close(true);
        game->ok("frames 1");
        close(false);
        game->ok("frames 1");
        ASSERT_EQ(game->ok("get active /Canvas/DemoPanel"), "ok false") << "the click did not reach the game";
        // Keys go to the window under the pointer when no window manager gives focus.
        input->moveTo(640, 100);
        game->ok("frames 1");
    }

    // How far the car went along the course while `hold` is held for `frames` frames.
    double travelWhile(const std::function<void(bool)>& hold, int frames = 90) {
        const double before = numbersOf(game->ok("get position /Vehicles/Car0")).at(2);
        hold(true);
        game->ok("frames " + std::to_string(frames));
        hold(false);
        game->ok("frames 1");
        return numbersOf(game->ok("get position /Vehicles/Car0")).at(2) - before;
    }

    std::function<void(bool)> key(const std::string& name) {
        return [this, name](bool down) { input->key(name, down); };
    }

    std::function<void(bool)> mouseOn(const std::string& element) {
        const std::vector<double> at = numbersOf(game->ok("get ui-center " + element));
        return [this, at](bool down) {
            input->moveTo(int(at.at(0)), int(at.at(1)));
            input->button(1, down);
        };
    }

    // Finger `id` goes down, moves or lifts on the element's centre, through the window.
    void touch(const char* action, int id, const std::string& element) {
        const std::vector<double> at = numbersOf(game->ok("get ui-center " + element));
        game->ok(std::string("touch ") + action + " " + std::to_string(id) + " " + std::to_string(int(at.at(0))) + " " +
                 std::to_string(int(at.at(1))));
    }
    double number(const std::string& line) { return numbersOf(game->ok(line)).at(0); }

    std::unique_ptr<ConsoleSession> game;
    std::unique_ptr<XInput> input;
};


struct DriveCase {
    const char* what;
    const char* keyName;  // or null for an on-screen button
    const char* button;
    int direction;        // +1 forward along the course, -1 back
};

TEST_F(WindowInputTest, KeysAndOnScreenButtonsMoveTheCar) {
    const DriveCase cases[] = {
        {"up arrow", "Up", nullptr, +1},
        {"W", "w", nullptr, +1},
        {"throttle button", nullptr, "/Canvas/DrivingOverlay/Controls/Throttle", +1},
        {"down arrow reverses", "Down", nullptr, -1},
        {"brake button reverses", nullptr, "/Canvas/DrivingOverlay/Controls/Brake", -1},
    };
    for (const DriveCase& c : cases) {
        startLevel();
        const auto hold = c.keyName ? key(c.keyName) : mouseOn(c.button);
        const double travel = travelWhile(hold);
        EXPECT_GT(travel * c.direction, 1.0) << c.what << " moved the car " << travel;
    }
}

// A phone held upright: the game shows in a band across the window, and real clicks
// on the band's controls reach them.
TEST_F(WindowInputTest, AnUprightWindowTakesClicksOnItsLandscapeBand) {
    game.reset();
    game = std::make_unique<ConsoleSession>(std::vector<std::string>{"--size", "480x700"},
                                            ConsoleSession::Display::Window);
    game->ok("frames 1");
    input = std::make_unique<XInput>();
    ASSERT_TRUE(input->findWindow("Stuntline")) << input->error();
    startLevel();
    const std::vector<double> go = numbersOf(game->ok("get ui-rect /Canvas/DrivingOverlay/Controls/Throttle"));
    ASSERT_EQ(go.size(), 4u);
    EXPECT_GT(go[1], 215) << "inside the band, which begins at y 215";
    const double travel = travelWhile(mouseOn("/Canvas/DrivingOverlay/Controls/Throttle"));
    EXPECT_GT(travel, 1.0) << "the throttle button moved the car " << travel;
}

TEST_F(WindowInputTest, NothingHeldLeavesTheCarStanding) {
    startLevel();
    const double travel = travelWhile([](bool) {});
    EXPECT_LT(std::abs(travel), 0.2);
}

// Go held by one finger, the steering buttons held and tapped by others: the car
// keeps speeding up while it steers.
TEST_F(WindowInputTest, OneFingerHoldsGoWhileAnotherSteers) {
    startLevel();
    const std::string controls = "/Canvas/DrivingOverlay/Controls/";
    touch("down", 1, controls + "Throttle");
    game->ok("frames 60");
    const double rolling = number("get CarController.speedKmh");
    EXPECT_GT(rolling, 5);

    touch("down", 2, controls + "Left");
    game->ok("frames 30");
    const double steering = number("get CarController.speedKmh");
    EXPECT_GT(steering, rolling) << "a second finger let go of Go";
    EXPECT_LT(number("get CarController.steerAngle"), -1) << "the car does not steer left";
    touch("up", 2, controls + "Left");

    for (int tap = 0; tap < 3; ++tap) {
        touch("down", 3, controls + "Right");
        game->ok("frames 4");
        touch("up", 3, controls + "Right");
        game->ok("frames 4");
    }
    EXPECT_GT(number("get CarController.speedKmh"), steering) << "taps let go of Go";
    touch("up", 1, controls + "Throttle");
    game->ok("frames 1");
    EXPECT_EQ(game->ok("get CarController.driven"), "ok true");
}

// The wheel scheme's wheel, turned by a finger through the window: it follows the
// finger that grabbed it, steers the car both ways and springs back.
TEST_F(WindowInputTest, TheWheelTurnsUnderItsFingerAndSteersTheCar) {
    startLevel("wheel");
    const std::string wheel = "/Canvas/DrivingOverlay/Controls/Wheel";
    ASSERT_EQ(game->ok("get active " + wheel), "ok true");
    const std::vector<double> c = numbersOf(game->ok("get ui-center " + wheel));
    const auto at = [&](double dx, double dy) {
        return std::to_string(int(c.at(0) + dx)) + " " + std::to_string(int(c.at(1) + dy));
    };
    game->ok("touch down 1 " + at(0, -80));
    game->ok("touch move 1 " + at(80, 0));  // a quarter turn clockwise
    game->ok("frames 20");
    EXPECT_NEAR(number("get SteeringWheel.angle"), 90, 0.5);
    EXPECT_GT(number("get CarController.steerAngle"), 1);

    game->ok("touch down 2 " + at(-60, 0));  // a second finger on the wheel turns nothing
    game->ok("touch move 2 " + at(0, 60));
    game->ok("frames 2");
    EXPECT_NEAR(number("get SteeringWheel.angle"), 90, 0.5);
    game->ok("touch up 2 " + at(0, 60));

    game->ok("touch move 1 " + at(0, -80));
    game->ok("touch move 1 " + at(-80, 0));  // back past the top: a quarter turn the other way
    game->ok("frames 20");
    EXPECT_NEAR(number("get SteeringWheel.angle"), -90, 0.5);
    EXPECT_LT(number("get CarController.steerAngle"), -1);

    game->ok("touch up 1 " + at(-80, 0));
    game->ok("frames 60");
    EXPECT_EQ(number("get SteeringWheel.angle"), 0);
    EXPECT_NEAR(number("get CarController.steerAngle"), 0, 0.5);
}

TEST_F(WindowInputTest, TouchRefusesWhatNoFingerCouldDo) {
    startLevel();
    const std::pair<const char*, const char*> cases[] = {
        {"touch up 4 10 10", "err touch: finger 4 is not down"},
        {"touch move 4 10 10", "err touch: finger 4 is not down"},
        {"touch sideways 4 10 10", "err touch: the action must be down, move or up, not sideways"},
        {"touch down -1 10 10", nullptr},
        {"touch down 4 x 10", nullptr},
        {"touch down 4", nullptr},
    };
    for (const auto& [line, reply] : cases) {
        const std::string got = game->send(line).final;
        if (reply)
            EXPECT_EQ(got, reply) << line;
        else
            EXPECT_EQ(got.rfind("err touch", 0), 0u) << line << ": " << got;
    }
    game->ok("touch down 4 10 10");
    EXPECT_EQ(game->send("touch down 4 20 20").final, "err touch: finger 4 is down already");
    game->ok("touch up 4 20 20");
}

}  // namespace
