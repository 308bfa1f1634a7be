// The back key (Esc, Android's Back) through the console's `key back`: on each screen it
// presses that screen's back control as a tap would, click sound and all, and never
// a control that is hidden, covered or not interactable.
#include <functional>

#include "LevelSession.h"
#include "MenuSession.h"

namespace {

using Step = std::function<void(ConsoleSession&)>;
using Check = std::function<void(ConsoleSession&)>;

// One screen and what the back key must do there: `open` brings the game to the screen, the key is
// sent once, and `after` reads the state it left.
struct BackCase {
    const char* screen;
    Step open;
    std::string pressed;  // the reply to `key back`
    bool click;           // the control's operation plays the click sound
    Check after;
};

// The returned step keeps its own copy of the list, since the argument is gone by the time the
// case runs. An empty list leaves the game on the screen it is already on.
Step pressing(std::vector<std::string> controls) {
    return [controls](ConsoleSession& g) {
        // The reply has to name the same control, so a setup press that does not go through is
        // reported here and not only as a wrong back reply later.
        for (const std::string& c : controls) EXPECT_EQ(g.ok("press " + c), "ok " + c);
    };
}

// The readings run in the order given, and a failed one prints its command, as the replies alone
// are mostly just true or false.
Check expecting(std::vector<std::pair<std::string, std::string>> readings) {
    return [readings](ConsoleSession& g) {
        for (const auto& [command, reply] : readings) EXPECT_EQ(g.ok(command), reply) << command;
    };
}

// The trace puts the screen's name on failures inside `open` and `after` as well, whose own
// messages don't say which case they belong to.
void runCase(ConsoleSession& game, const BackCase& c) {
    SCOPED_TRACE(c.screen);
    c.open(game);
    const ConsoleReply reply = game.send("key back");
    EXPECT_EQ(reply.final, c.pressed);
    // Only the events that came with this reply are counted, so clicks from the setup presses
    // don't add to the number.
    EXPECT_EQ(countOf(reply.events, "event sound /Canvas/GuiSound"), c.click ? 1 : 0);
    c.after(game);
}

const std::string kPlay = "/Canvas/MainPanel/PlayBtn";
const std::string kSelect = "/Canvas/CarPanel/SelectBtn";

TEST(BackKey, OnEachMenuScreenPressesItsBackControl) {
    const BackCase cases[] = {
        {"main screen", pressing({}), "ok /Canvas/TopBar/MainBack", true,
         expecting({{"get active /Canvas/QuitPanel", "ok true"}, {"get active /Canvas/TopBar", "ok false"}})},
        {"quit prompt: stays", pressing({"/Canvas/TopBar/MainBack"}), "ok /Canvas/QuitPanel/Frame/No", true,
         [](ConsoleSession& g) {
             // Answering No has to close the prompt and leave the main screen up. The quit event
             // is looked for in the whole session's events, not just in those of the last reply.
             EXPECT_EQ(g.ok("get active /Canvas/QuitPanel"), "ok false");
             EXPECT_EQ(g.ok("get active /Canvas/MainPanel"), "ok true");
             EXPECT_EQ(countOf(g.allEvents(), "event quit"), 0);
         }},
        {"showroom", pressing({kPlay}), "ok /Canvas/TopBar/CarBack", true,
         expecting({{"get active /Canvas/MainPanel", "ok true"}, {"get active /Canvas/CarPanel", "ok false"}})},
        {"level map",
         [](ConsoleSession& g) {
             pressing({kPlay, kSelect})(g);
             // The key goes out 2.1 s after Select. The loading case below presses on without this
             // wait and expects the car panel to be active still, together with the map.
             g.ok("wait 2.1");
         },
         "ok /Canvas/LevelPanel/LevelBack", true,
         expecting({{"get active /Canvas/CarPanel", "ok true"}, {"get active /Canvas/LevelPanel", "ok false"}})},
        {"settings", pressing({"/Canvas/MainPanel/SettingsBtn"}), "ok /Canvas/TopBar/SettingBack", true,
         expecting({{"get active /Canvas/ControlPanel", "ok false"}, {"get active /Canvas/TopBar/MainBack", "ok true"}})},
        {"store panel over the main screen", pressing({"/Canvas/TopBar/StoreBtn"}), "ok /Canvas/StorePanel/StoreBack",
         false,
         expecting({{"get active /Canvas/StorePanel", "ok false"}, {"get active /Canvas/TopBar/MainBack", "ok true"}})},
        // The map's own back control lies under the store's: only the store closes.
        {"store panel over the level map",
         [](ConsoleSession& g) {
             pressing({kPlay, kSelect})(g);
             g.ok("wait 2.1");
             // The store has to be opened last, so that it lies over a map whose own back control
             // would otherwise answer the key.
             pressing({"/Canvas/TopBar/StoreBtn"})(g);
         },
         "ok /Canvas/StorePanel/StoreBack", false,
         expecting({{"get active /Canvas/StorePanel", "ok false"}, {"get active /Canvas/LevelPanel", "ok true"}})},
        // Its close control shows but takes no press until the panel arms it.
        {"rate panel before its close is armed", [](ConsoleSession& g) { g.ok("call Main.showRatePanel"); }, "ok none",
         false, expecting({{"get active /Canvas/RatePanel", "ok true"}, {"get active /Canvas/QuitPanel", "ok false"}})},
        {"rate panel", pressing({"/Canvas/MainPanel/RateMain"}), "ok /Canvas/RatePanel/Frame/CloseBtn", false,
         expecting({{"get active /Canvas/RatePanel", "ok false"}})},
        // The loading screen covers the map's back control.
        {"loading a level", pressing({kPlay, kSelect, menu::levelButton(1)}), "ok none", false,
         expecting({{"get active /Canvas/LevelPanel", "ok true"}, {"get active /Canvas/CarPanel", "ok true"}})},
    };
    // Every case gets a new game, so an open panel or a changed setting can't reach the next one.
    for (const BackCase& c : cases) {
        ConsoleSession game;
        // A failed assert leaves the whole test, so the cases after it don't run either.
        ASSERT_TRUE(menu::reachScene(game, "Main"));
        runCase(game, c);
    }
}

// The first three cases have a control for the key to press. In the other three the reply is `ok
// none`, and the readings check that the game has not been paused behind the panel.
TEST(BackKey, InALevelPausesResumesAndLeavesThePanelsAlone) {
    const std::string car = "/Vehicles/Car0";
    const BackCase cases[] = {
        {"driving", [](ConsoleSession&) {}, "ok /Canvas/DrivingOverlay/Pause", true,
         expecting({{"get paused", "ok true"}, {"get active /Canvas/PausePanel", "ok true"},
                    {"get engine " + car, "ok off"}, {"get drag " + car, "ok 20"}, {"get timescale", "ok 1"}})},
        {"pause panel", [](ConsoleSession& g) { g.ok("call GamePlay.pause"); }, "ok /Canvas/PausePanel/Resume", true,
         expecting({{"get paused", "ok false"}, {"get active /Canvas/DrivingOverlay", "ok true"},
                    {"get engine " + car, "ok on"}, {"get drag " + car, "ok 0.05"}})},
        {"control panel over the pause panel",
         [](ConsoleSession& g) {
             // The controls open on top of a paused game, and one key press may close only the
             // upper panel: the game has to be paused still afterwards.
             g.ok("call GamePlay.pause");
             g.ok("call GamePlay.openControls");
         },
         "ok /Canvas/ControlPanel/Close", true,
         expecting({{"get active /Canvas/ControlPanel", "ok false"}, {"get paused", "ok true"}, {"get timescale", "ok 1"}})},
        // The overlay, pause button and all, is hidden under these panels or covered by them.
        {"respawn panel", [](ConsoleSession& g) { g.ok("call GamePlay.showRespawnPanel"); }, "ok none", false,
         expecting({{"get paused", "ok false"}, {"get active /Canvas/RespawnPanel", "ok true"},
                    {"get engine " + car, "ok on"}})},
        {"fail panel", [](ConsoleSession& g) { g.ok("call GamePlay.levelFailed"); }, "ok none", false,
         expecting({{"get paused", "ok false"}, {"get active /Canvas/DrivingOverlay", "ok true"},
                    {"get engine " + car, "ok on"}})},
        {"win panel",
         [](ConsoleSession& g) {
             // The finish belongs to level 2, the level loaded for these cases.
             g.ok("enter /Levels/Level2/Finish");
             g.ok("wait 1.2");
             // Checked before the key is sent, so that `ok none` is known to be the answer of the
             // win panel and not of the moments before it.
             EXPECT_EQ(g.ok("get active /Canvas/WinPanel"), "ok true");
         },
         "ok none", false, expecting({{"get paused", "ok false"}, {"get active /Canvas/WinPanel", "ok true"}})},
    };
    for (const BackCase& c : cases) {
        ConsoleSession game;
        loadLevel(game, 2);
        // The opening of level 2 hands over 96 frames after loading, at 1.6 s, which leaves four
        // frames to spare.
        game.ok("frames 100");  // the driving overlay is up
        ASSERT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok true");
        // The engine has to be running beforehand, or `ok off` after the pause would prove
        // nothing.
        ASSERT_EQ(game.ok("get engine " + car), "ok on");
        runCase(game, c);
    }
}

TEST(BackKey, OnlyBackIsAKey) {
    ConsoleSession game;
    EXPECT_EQ(game.send("key escape").final, "err key: unknown key escape (the keys: back)");
    // rfind from position 0 is a starts-with test: the text after this beginning is left open.
    EXPECT_EQ(game.send("key").final.rfind("err key: wrong number of arguments", 0), 0u);
    EXPECT_EQ(game.ok("get paused"), "ok false") << "no level is loaded";
}

}  // namespace
