// get buttons and get triggers against the real scenes: what they list is what a press
// or an `enter` reaches, and what is hidden, covered, disabled or gone is left out.
#include <sstream>

#include "LevelSession.h"
#include "MenuSession.h"

namespace {

// Cuts off the two characters of "ok" and splits the rest at whitespace, so a bare "ok" gives an
// empty list. A path holding a space would come apart into several words here.
std::vector<std::string> wordsAfterOk(const std::string& reply) {
    std::istringstream in(reply.substr(2));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Compares whole paths: a parent or a prefix of a listed path does not count as held.
bool holds(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

// One row of the table below: the commands sent from the main screen, then paths that must and
// must not appear. Buttons in neither list are not checked.
struct MenuState {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> listed;
    std::vector<std::string> notListed;
};

TEST(GetButtons, ListsWhatAPressWouldReach) {
    const std::vector<MenuState> cases = {
        {"main screen", {}, {"/Canvas/MainPanel/PlayBtn", "/Canvas/TopBar/StoreBtn"}, {"/Canvas/CarPanel/SelectBtn"}},
        {"a button made non-interactable",
         {"set /Canvas/MainPanel/PlayBtn.interactable false"},
         {"/Canvas/MainPanel/SettingsBtn"},
         {"/Canvas/MainPanel/PlayBtn"}},
        {"the quit prompt over the main screen",
         {"press /Canvas/TopBar/MainBack"},
         {"/Canvas/QuitPanel/Frame/Yes", "/Canvas/QuitPanel/Frame/No"},
         {"/Canvas/MainPanel/PlayBtn"}},
        {"the level map, a level under its lock",
         {"press /Canvas/MainPanel/PlayBtn", "press /Canvas/CarPanel/SelectBtn"},
         {menu::levelButton(1), "/Canvas/LevelPanel/LevelBack"},
         {menu::levelButton(2), menu::levelButton(11)}},
    };
    for (const MenuState& c : cases) {
        // A new session for each row, so a panel opened or a button disabled by one row cannot
        // leak into the next.
        ConsoleSession game;
        ASSERT_TRUE(menu::reachScene(game, "Main"));
        for (const std::string& step : c.steps) game.ok(step);
        const auto buttons = wordsAfterOk(game.ok("get buttons"));
        for (const std::string& p : c.listed) EXPECT_TRUE(holds(buttons, p)) << c.name << ": " << p;
        for (const std::string& p : c.notListed) EXPECT_FALSE(holds(buttons, p)) << c.name << ": " << p;
    }
}

TEST(GetButtons, EveryListedButtonTakesItsOwnPress) {
    for (const std::vector<std::string>& steps :
         {std::vector<std::string>{}, {"press /Canvas/MainPanel/PlayBtn"}, {"press /Canvas/TopBar/MainBack"}}) {
        // Uses EXPECT_TRUE inside because the lambda returns a value, and gtest's ASSERT macros
        // need a function returning void.
        const auto listedAfter = [&steps](ConsoleSession& game) {
            EXPECT_TRUE(menu::reachScene(game, "Main"));
            for (const std::string& step : steps) game.ok(step);
            return wordsAfterOk(game.ok("get buttons"));
        };
        ConsoleSession first;
        const auto buttons = listedAfter(first);
        // Without this an empty listing would skip the loop below and the test would pass having
        // pressed nothing.
        ASSERT_FALSE(buttons.empty());
        for (const std::string& path : buttons) {
            ConsoleSession game;  // each press from the same state
            listedAfter(game);
            EXPECT_EQ(game.send("press " + path).final, "ok " + path);
        }
    }
}

TEST(GetTriggers, ListsTheLiveVolumesOfTheLevelAndEachTakesAnEntry) {
    ConsoleSession game;
    loadLevel(game, 2);
    const std::string level = "/Levels/Level2";
    const auto triggers = wordsAfterOk(game.ok("get triggers"));
    for (const std::string& p : {level + "/Coins/Coin1", level + "/CheckPoints/CheckPoint1",
                                 level + "/FailZones/FailZone1", level + "/Finish"})
        EXPECT_TRUE(holds(triggers, p)) << p;
    // rfind with position 0 looks for the prefix at the very start, so 0 means the path lies under
    // Level2.
    for (const std::string& p : triggers) EXPECT_EQ(p.rfind(level + "/", 0), 0u) << "only the live level: " << p;

    game.ok("enter " + level + "/Coins/Coin1");
    game.ok("frames 40");  // the coin hides half a second after its pick-up
    const auto after = wordsAfterOk(game.ok("get triggers"));
    EXPECT_FALSE(holds(after, level + "/Coins/Coin1"));
    // Exactly one fewer: the coin went, and no other trigger dropped out or joined with it.
    EXPECT_EQ(after.size(), triggers.size() - 1);
    // These entries share one session and follow each other, so no entry may make a later listed
    // one refuse.
    for (const std::string& p : after) EXPECT_EQ(game.send("enter " + p).final, "ok") << p;
}

TEST(GetTriggers, TheMenuHasNone) {
    ConsoleSession game;
    ASSERT_TRUE(menu::reachScene(game, "Main"));
    // A bare "ok" is the empty list, not a refusal.
    EXPECT_EQ(game.ok("get triggers"), "ok");
}

}  // namespace
