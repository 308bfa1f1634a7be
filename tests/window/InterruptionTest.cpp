// The windowed game taken away from the player as a phone takes it: focus lost,
// minimised, hidden, sent to the background. The events go through the window's real
// event path (`window-event`); the back key comes from the X server as a player's key
// press. The test brings its own Xvfb and skips only when Xvfb is absent.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "ConsoleSession.h"
#include "LevelSession.h"
#include "XInput.h"
#include "XvfbSuite.h"

namespace {

const std::string kCar = "/Vehicles/Car0";

class InterruptionTest : public sl::test::XvfbSuite<InterruptionTest> {
protected:
    static void SetUpTestSuite() {
        // The same driver everywhere, and never a sound from the test machine.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        XvfbSuite::SetUpTestSuite();
    }

    void SetUp() override {
        if (!displayReady("the windowed interruption test needs it")) return;
    }

    // A fresh game in its window at the menu.
    void openMenu() {
        game.reset();  // one window at a time
        // A small window: these tests read the game's state, not its pixels, and on a
        // software rasteriser every frame's cost grows with them.
        game = std::make_unique<ConsoleSession>(std::vector<std::string>{"--size", "480x270"},
                                                ConsoleSession::Display::Window);
        game->ok("set scene Main");
        game->ok("frames 1");
    }

    // Level 2 (no first-level note over it) being driven: the driving overlay is up.
    void openLevel() {
        openMenu();
        loadLevel(*game, 2);
        for (int i = 0; i < 600 && game->ok("get active /Canvas/DrivingOverlay") != "ok true"; ++i) game->ok("frames 1");
        ASSERT_EQ(game->ok("get active /Canvas/DrivingOverlay"), "ok true");
        ASSERT_EQ(game->ok("get engine " + kCar), "ok on");
        ASSERT_EQ(game->ok("get paused"), "ok false");
    }

    nlohmann::json audio() { return nlohmann::json::parse(game->ok("get audio").substr(3)); }

    void expectSoundHeld() {
        const nlohmann::json a = audio();
        EXPECT_TRUE(a["paused"].get<bool>()) << a.dump();
        EXPECT_EQ(a["heard"], 0) << a.dump();
        EXPECT_GE(a["sounds"].get<int>(), 1) << "the music is held, not stopped: " << a.dump();
    }

    void expectSoundOn() {
        const nlohmann::json a = audio();
        EXPECT_FALSE(a["paused"].get<bool>()) << a.dump();
        EXPECT_GE(a["heard"].get<int>(), 1) << "the music plays on: " << a.dump();
    }

    // What the pause button leaves behind: the panels, the car, the time.
    std::map<std::string, std::string> levelState() {
        std::map<std::string, std::string> state;
        for (const std::string& command : std::vector<std::string>{
                 "get paused", "get active /Canvas/PausePanel", "get active /Canvas/PausePanel/PauseImg",
              "get active /Canvas/DrivingOverlay", "get text /Canvas/PausePanel/Level", "get engine " + kCar,
              "get drag " + kCar, "get timescale", "get tween /Canvas/PausePanel/Resume"})
            state[command] = game->ok(command);
        return state;
    }

    std::unique_ptr<ConsoleSession> game;
};


struct Interruption {
    const char* away;
    const char* back;
};

const Interruption kInterruptions[] = {
    {"focus-lost", "focus-gained"},
    {"minimized", "restored"},
    {"hidden", "shown"},
    {"background", "foreground"},
};

TEST_F(InterruptionTest, PausesALevelAsItsPauseButtonDoesAndHoldsTheSoundUntilItComesBack) {
    for (const Interruption& i : kInterruptions) {
        SCOPED_TRACE(i.away);
        openLevel();
        expectSoundOn();
        game->ok(std::string("window-event ") + i.away);
        const auto interrupted = levelState();
        EXPECT_EQ(interrupted.at("get paused"), "ok true");
        EXPECT_EQ(interrupted.at("get active /Canvas/PausePanel"), "ok true");
        EXPECT_EQ(interrupted.at("get active /Canvas/DrivingOverlay"), "ok false");
        EXPECT_EQ(interrupted.at("get engine " + kCar), "ok off");
        EXPECT_EQ(interrupted.at("get drag " + kCar), "ok 20");
        EXPECT_EQ(interrupted.at("get timescale"), "ok 1") << "a pause leaves the time scale alone";
        expectSoundHeld();
        game->ok("frames 30");  // the game runs on behind the pause panel, silent
        expectSoundHeld();

        game->ok(std::string("window-event ") + i.back);
        EXPECT_EQ(game->ok("get paused"), "ok true") << "paused until the player resumes";
        EXPECT_EQ(game->ok("get active /Canvas/PausePanel"), "ok true");
        EXPECT_EQ(game->ok("get engine " + kCar), "ok off");
        expectSoundOn();

        // The same state as the pause button's own.
        EXPECT_EQ(game->ok("press /Canvas/PausePanel/Resume"), "ok /Canvas/PausePanel/Resume");
        EXPECT_EQ(game->ok("get paused"), "ok false");
        EXPECT_EQ(game->ok("press /Canvas/DrivingOverlay/Pause"), "ok /Canvas/DrivingOverlay/Pause");
        auto pressed = levelState();
        pressed.erase("get tween /Canvas/PausePanel/Resume");  // played once more by the second pause
        auto first = interrupted;
        first.erase("get tween /Canvas/PausePanel/Resume");
        EXPECT_EQ(first, pressed);
        EXPECT_EQ(interrupted.at("get tween /Canvas/PausePanel/Resume"), "ok 1");
    }
}

// The engine toggles at each pause: a second one would start the car behind the panel.
TEST_F(InterruptionTest, NeverPausesTwiceNorOverAPanelThatHidesThePauseButton) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // console lines
        std::string engine;               // the car's engine afterwards
        std::string paused;
        std::string panel;  // still up afterwards
    };
    const Case cases[] = {
        {"already paused by its button", {"press /Canvas/DrivingOverlay/Pause"}, "ok off", "ok true", "/Canvas/PausePanel"},
        {"a second interruption before coming back", {"window-event focus-lost"}, "ok off", "ok true",
         "/Canvas/PausePanel"},
        {"respawn panel", {"call GamePlay.showRespawnPanel"}, "ok on", "ok false", "/Canvas/RespawnPanel"},
        {"fail panel", {"call GamePlay.levelFailed"}, "ok on", "ok false", "/Canvas/FailPanel"},
        // Time stands still only while a rewarded video is on screen; its own screen is on top.
        {"rewarded video", {"set timescale 0"}, "ok on", "ok false", "/Canvas/DrivingOverlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevel();
        for (const std::string& line : c.before) game->ok(line);
        game->ok("window-event minimized");
        EXPECT_EQ(game->ok("get engine " + kCar), c.engine);
        EXPECT_EQ(game->ok("get paused"), c.paused);
        EXPECT_EQ(game->ok("get active " + c.panel), "ok true");
        if (c.paused == "ok true") {
            EXPECT_EQ(game->ok("get tween /Canvas/PausePanel/Resume"), "ok 1");
        }
        expectSoundHeld();
        game->ok("window-event restored");
        expectSoundOn();
    }
}

// A phone call during the respawn offer: its countdown stands still while away and
// goes on from where it was on return (one window event and one app event; every
// kind reaches the game through the same signal).
TEST_F(InterruptionTest, TheRespawnCountdownStandsStillWhileAwayAndGoesOnWhenBack) {
    const auto fill = [&] { return std::stod(game->ok("get fill /Canvas/RespawnPanel/Countdown").substr(3)); };
    for (const Interruption& i : {kInterruptions[1], kInterruptions[3]}) {
        SCOPED_TRACE(i.away);
        openLevel();
        game->ok("call GamePlay.showRespawnPanel");
        const double start = fill();
        game->ok("frames 150");  // 2.5 s: one step done, the next due in 0.5 s
        EXPECT_NEAR(fill(), start + 0.2, 1e-4);
        game->ok(std::string("window-event ") + i.away);
        game->ok("frames 240");  // four seconds away: longer than the countdown had left
        EXPECT_EQ(game->ok("get active /Canvas/RespawnPanel"), "ok true");
        EXPECT_EQ(game->ok("get active /Canvas/FailPanel"), "ok false");
        EXPECT_NEAR(fill(), start + 0.2, 1e-4);
        EXPECT_EQ(game->ok("get text /Canvas/RespawnPanel/Seconds"), "ok \"4\"");
        game->ok(std::string("window-event ") + i.back);
        game->ok("frames 29");
        EXPECT_NEAR(fill(), start + 0.2, 1e-4) << "the step held had half a second left";
        game->ok("frames 2");
        EXPECT_NEAR(fill(), start + 0.4, 1e-4);
        game->ok("frames 180");  // the three steps left, one a second
        EXPECT_EQ(game->ok("get active /Canvas/FailPanel"), "ok true") << "the countdown goes on to its end";
    }
}

// Sent away while the level loads: the start sequence runs on, and the level it hands
// over is paused.
TEST_F(InterruptionTest, ALevelHandedOverWhileAwayStartsPaused) {
    openMenu();
    loadLevel(*game, 2);
    game->ok("window-event minimized");
    EXPECT_EQ(game->ok("get active /Canvas/DrivingOverlay"), "ok false");
    EXPECT_EQ(game->ok("get paused"), "ok false") << "nothing to pause before the player has the car";
    for (int i = 0; i < 600 && game->ok("get paused") != "ok true"; ++i) game->ok("frames 1");
    EXPECT_EQ(game->ok("get paused"), "ok true");
    EXPECT_EQ(game->ok("get active /Canvas/DrivingOverlay"), "ok false");
    EXPECT_EQ(game->ok("get engine " + kCar), "ok off");
    game->ok("window-event restored");
    EXPECT_EQ(game->ok("get paused"), "ok true");
    expectSoundOn();
}

TEST_F(InterruptionTest, InTheMenuOnlyTheSoundHoldsAndComesBack) {
    openMenu();
    game->ok("frames 5");
    expectSoundOn();
    game->ok("window-event background");
    expectSoundHeld();
    EXPECT_EQ(game->ok("get active /Canvas/MainPanel"), "ok true");
    EXPECT_EQ(game->ok("get active /Canvas/QuitPanel"), "ok false");
    EXPECT_EQ(game->ok("get paused"), "ok false");
    game->ok("window-event foreground");
    expectSoundOn();
    EXPECT_EQ(game->ok("get scene"), "ok \"Main\"");
}

TEST_F(InterruptionTest, EscAndTheBackKeyPressTheScreensBackControl) {
    openMenu();
    XInput input;
    ASSERT_TRUE(input.findWindow("Stuntline")) << input.error();
    // Keys go to the window under the pointer when no window manager gives focus.
    input.moveTo(640, 400);
    game->ok("frames 2");
    const auto tap = [&](const char* key) {
        input.key(key, true);
        input.key(key, false);
        game->ok("frames 2");
    };
    tap("Escape");
    EXPECT_EQ(game->ok("get active /Canvas/QuitPanel"), "ok true") << "the main screen's back opens the quit prompt";
    tap("XF86Back");
    EXPECT_EQ(game->ok("get active /Canvas/QuitPanel"), "ok false") << "the quit prompt's back stays";
    EXPECT_EQ(countOf(game->allEvents(), "event quit"), 0);

    loadLevel(*game, 2);
    for (int i = 0; i < 600 && game->ok("get active /Canvas/DrivingOverlay") != "ok true"; ++i) game->ok("frames 1");
    tap("Escape");
    EXPECT_EQ(game->ok("get paused"), "ok true");
    tap("Escape");
    EXPECT_EQ(game->ok("get paused"), "ok false");
    EXPECT_EQ(game->ok("get engine " + kCar), "ok on");
}

TEST(InterruptionConsole, WindowEventsAndTheAudioNeedTheWindow) {
    ConsoleSession game;
    EXPECT_EQ(game.send("window-event focus-lost").final, "err window-event: there is no window in headless mode");
    EXPECT_EQ(game.send("get audio").final, "err get audio: there is no audio device in headless mode");
    EXPECT_EQ(game.send("window-event lunch").final.rfind("err window-event: unknown event lunch (one of focus-lost", 0),
              0u);
}

}  // namespace
