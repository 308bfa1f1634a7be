// Usage counters and their snapshot, through the real menu scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ConsoleSession.h"

namespace {

nlohmann::ordered_json snapshot(ConsoleSession& game) {
    const std::string line = game.ok("get player-data");
    return nlohmann::ordered_json::parse(line.substr(3));
}

TEST(Counters, CountRaisesAKeyByOneFromMissing) {
    ConsoleSession game;
    game.ok("wait 4.1");
    game.ok("call CounterManager.count \"Shop\"");
    EXPECT_EQ(game.ok("get store Shop"), "ok 1");
    game.ok("call CounterManager.count \"Shop\"");
    EXPECT_EQ(game.ok("get store Shop"), "ok 2");
    EXPECT_EQ(snapshot(game)["Shop"], 2);
}

TEST(Counters, SnapshotHoldsEveryCounterInDeclaredOrderAndThePlayCounts) {
    ConsoleSession game;
    game.ok("wait 4.1");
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
    ASSERT_EQ(data.size(), std::size(order));
    size_t i = 0;
    for (auto it = data.begin(); it != data.end(); ++it, ++i) EXPECT_EQ(it.key(), order[i]);
    const auto& played = data["LevelsPlayed"];
    ASSERT_EQ(played.size(), 50u);
    EXPECT_EQ(played[0], 0);
    EXPECT_EQ(played[1], 1);
    EXPECT_EQ(played[2], 1);
    EXPECT_EQ(played[3], 1);
    EXPECT_EQ(played[4], 0);
    EXPECT_EQ(data["Email"], "") << "nothing writes it";
}

}  // namespace
