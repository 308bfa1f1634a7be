// Usage counters and their snapshot, through the real menu scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ConsoleSession.h"

namespace {

// Shows the button wherever it sits, as the flow to it would, and presses it.
void showAndPress(ConsoleSession& game, const std::string& path) {
    // Starts behind the leading slash and activates each ancestor from the top down. For
    // "/Canvas/CarPanel/NextArrow" that is "/Canvas", then "/Canvas/CarPanel"; the button itself
    // follows after the loop.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        game.ok("set active " + path.substr(0, at) + " true");
    game.ok("set active " + path + " true");
    game.ok("call " + path + ".press");
}

// The whole player-data reply as JSON. The ordered type keeps the keys as the game wrote them,
// where plain nlohmann::json would sort them and make the order check below meaningless.
nlohmann::ordered_json snapshot(ConsoleSession& game) {
    const std::string line = game.ok("get player-data");
    // Drops the three characters of "ok " in front of the JSON.
    return nlohmann::ordered_json::parse(line.substr(3));
}

TEST(Counters, CountRaisesAKeyByOneFromMissing) {
    ConsoleSession game;
    game.ok("wait 4.1");
    game.ok("call CounterManager.count \"Shop\"");
    // Nothing has written Shop in this new store, so a missing key must count as 0 for the first
    // call to give 1.
    EXPECT_EQ(game.ok("get store Shop"), "ok 1");
    game.ok("call CounterManager.count \"Shop\"");
    EXPECT_EQ(game.ok("get store Shop"), "ok 2");
    EXPECT_EQ(snapshot(game)["Shop"], 2);
}

TEST(Counters, SnapshotHoldsEveryCounterInDeclaredOrderAndThePlayCounts) {
    ConsoleSession game;
    game.ok("wait 4.1");
    // Three different levels once each, so that a count landing on the wrong index shows up in the
    // checks on LevelsPlayed.
    for (int level : {1, 2, 3}) game.ok("call Main.selectLevel " + std::to_string(level));
    const nlohmann::ordered_json data = snapshot(game);
    const char* order[] = {"Quits",
                           "Opens",
                           "Email",
                           "PlayClick",
                           "Settings",
                           "RateUs",
                           "MoreGames",
                           "Shop",
                           "SpecialOfferClick",
                           "SwitchCar",
                           "BuyCar",
                           "SelectCar",
                           "UnlockAllVehicles",
                           "SoundSwitch",
                           "MusicSwitch",
                           "Privacy",
                           "SwitchControl",
                           "QuitNo",
                           "LevelsPlayed",
                           "WatchForMoney",
                           "ShowStore",
                           "Back",
                           "ToHome",
                           "Restart",
                           "Resume",
                           "DoubleReward"};
    // Has to stop the test on a mismatch: the loop below walks the snapshot, and a longer one
    // would read past the end of order.
    ASSERT_EQ(data.size(), std::size(order));
    size_t i = 0;
    for (auto it = data.begin(); it != data.end(); ++it, ++i) EXPECT_EQ(it.key(), order[i]);
    const auto& played = data["LevelsPlayed"];
    // Also fatal, because the lines below index into the array.
    ASSERT_EQ(played.size(), 50u);
    // The index is the level number itself, not one less: levels 1 to 3 were selected, so entries
    // 1, 2 and 3 hold 1 while their neighbours 0 and 4 stay at 0.
    EXPECT_EQ(played[0], 0);
    EXPECT_EQ(played[1], 1);
    EXPECT_EQ(played[2], 1);
    EXPECT_EQ(played[3], 1);
    EXPECT_EQ(played[4], 0);
    EXPECT_EQ(data["Email"], "") << "nothing writes it";
}

TEST(Counters, MenuButtonsCountWhatTheyAreUsedFor) {
    // No counter stands here twice, so one session can serve all rows and each expects exactly 1.
    // A button that counted twice, or an earlier one that also raised a later row's counter, would
    // give 2 or more.
    const std::pair<const char*, const char*> buttons[] = {
        {"/Canvas/MainPanel/PlayBtn", "PlayClick"},       {"/Canvas/MainPanel/SettingsBtn", "Settings"},
        {"/Canvas/MainPanel/RateMain", "RateUs"},         {"/Canvas/MainPanel/MoreGamesBtn", "MoreGames"},
        {"/Canvas/MainPanel/PrivacyBtn", "Privacy"},      {"/Canvas/CarPanel/NextArrow", "SwitchCar"},
        {"/Canvas/CarPanel/SelectBtn", "SelectCar"},      {"/Canvas/TopBar/StoreBtn", "Shop"},
        {"/Canvas/TopBar/CarBack", "Back"},               {"/Canvas/ControlPanel/Frame/Tilt", "SwitchControl"},
        {"/Canvas/ControlPanel/Frame/SoundOff", "SoundSwitch"}, {"/Canvas/ControlPanel/Frame/MusicOff", "MusicSwitch"},
        {"/Canvas/StorePanel/Frame/FreeCoins", "WatchForMoney"}, {"/Canvas/QuitPanel/Frame/No", "QuitNo"},
        {"/Canvas/QuitPanel/Frame/Yes", "Quits"},
    };
    ConsoleSession game;
    game.ok("wait 4.1");
    for (auto [path, counter] : buttons) {
        showAndPress(game, path);
        // A failed row is reported with its button's path and the remaining rows still run.
        EXPECT_EQ(game.ok(std::string("get store ") + counter), "ok 1") << path;
    }
}

TEST(Counters, LevelButtonsCountWhatTheyAreUsedFor) {
    // Each press may leave the level; every case starts in a fresh level scene.
    const std::pair<const char*, const char*> buttons[] = {
        {"/Canvas/PausePanel/Resume", "Resume"},
        {"/Canvas/PausePanel/Restart", "Restart"},
        {"/Canvas/PausePanel/Home", "ToHome"},
        {"/Canvas/WinPanel/DoubleReward", "DoubleReward"},
    };
    for (auto [path, counter] : buttons) {
        // A new session also means a new store, so every counter starts out missing and one press
        // must make it 1.
        ConsoleSession game;
        // Written before the scene is set, so the value is already in the store when the level
        // scene starts.
        game.ok("set store OpenedLevel 2");
        game.ok("set scene GamePlay");
        // Lets the game run a frame after the scene change before the buttons are touched.
        game.ok("frames 1");
        showAndPress(game, path);
        EXPECT_EQ(game.ok(std::string("get store ") + counter), "ok 1") << path;
    }
}

}  // namespace
