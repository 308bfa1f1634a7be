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
#include "XvfbDisplay.h"
#include "../support/TestGl.h"

namespace {

class WindowInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (sl::test::XvfbDisplay::installed()) display_ = new sl::test::XvfbDisplay();
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb is not installed: the windowed input test needs it";
        ASSERT_TRUE(display_->ready()) << display_->error();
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
    void startLevel() {
        for (const char* line : {"set scene Main", "frames 1", "set store OpenedLevel 1", "set store Player 0",
                                 "set steering buttons", "set scene GamePlay", "frames 1",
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

    static sl::test::XvfbDisplay* display_;
    std::unique_ptr<ConsoleSession> game;
    std::unique_ptr<XInput> input;
};

sl::test::XvfbDisplay* WindowInputTest::display_ = nullptr;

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

TEST_F(WindowInputTest, NothingHeldLeavesTheCarStanding) {
    startLevel();
    const double travel = travelWhile([](bool) {});
    EXPECT_LT(std::abs(travel), 0.2);
}

}  // namespace
