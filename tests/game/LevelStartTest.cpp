// What the level scene does as it starts: the chosen level and vehicle, and the
// events it sends, in order.
#include <gtest/gtest.h>

#include "LevelSession.h"

namespace {

// Loads the level scene from a chosen level and vehicle in the store and checks what its first
// frame sets up: the events sent, the vehicle placed at the start, and the road's texture. This
// helper keeps just the analytics lines of a reply, in their order, so that logs and other events
// don't disturb the comparison. The store has to be written before the scene is set, since the
// scene reads its choice as it starts.
std::vector<std::string> analyticsOf(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.rfind("event analytics ", 0) == 0) out.push_back(e);
    return out;
}

TEST(LevelStart, VehicleEventComesFirstThenTheLevelStart) {
    struct Case {
        int level, vehicle;
        std::vector<std::string> events;
    };
    // Only vehicles 1 to 3 announce themselves, under a number one higher (vehicle 2 sends
    // Player3). Vehicles 0, 4 and 9 send nothing, so the level start stands alone.
    const Case cases[] = {
        {1, 0, {"event analytics level_start level_index=1"}},
        {1, 2, {"event analytics Player3", "event analytics level_start level_index=1"}},
        {3, 1, {"event analytics Player2", "event analytics level_start level_index=3"}},
        {2, 3, {"event analytics Player4", "event analytics level_start level_index=2"}},
        {4, 4, {"event analytics level_start level_index=4"}},
        {4, 9, {"event analytics level_start level_index=4"}},
    };
    for (const Case& c : cases) {
        ConsoleSession game;
        // The scene is set up by hand because loadLevel runs the first frame itself, and the start
        // events would be lost with that reply.
        game.ok("set store OpenedLevel " + std::to_string(c.level));
        game.ok("set store Player " + std::to_string(c.vehicle));
        game.ok("set scene GamePlay");
        const ConsoleReply r = game.send("frames 1");
        EXPECT_EQ(analyticsOf(r.events), c.events) << "level " << c.level << ", vehicle " << c.vehicle;
        EXPECT_EQ(game.ok("get LevelLoading.player"), "ok /Vehicles/Car" + std::to_string(c.vehicle));
    }
}

TEST(LevelStart, TheVehicleTakesTheStartPositionAndTheLogNamesTheIndex) {
    ConsoleSession game;
    game.ok("set store OpenedLevel 3");
    game.ok("set store Player 5");
    game.ok("set scene GamePlay");
    const ConsoleReply r = game.send("frames 1");
    // The log counts levels from 0, so level 3 is logged as 2.
    EXPECT_NE(std::find(r.events.begin(), r.events.end(), "event log \"Level - 2\""), r.events.end());
    // The vehicle is a real body: one physics step has already let it settle a little.
    EXPECT_TRUE(near(game.ok("get position /Vehicles/Car5"), game.ok("get position /Levels/Level3/Start"), 0.01));
    // The rotation must match exactly, whereas the position above is allowed to settle by 0.01.
    EXPECT_EQ(game.ok("get euler /Vehicles/Car5"), game.ok("get euler /Levels/Level3/Start"));
    EXPECT_EQ(game.ok("get active /Vehicles/Car5"), "ok true");
    EXPECT_EQ(game.ok("get active /Vehicles/Car4"), "ok false");
    EXPECT_EQ(game.send("call LevelLoading.levelProgressionAnalytics 4").events,
              std::vector<std::string>{"event analytics LevelRespawn Level=3"});
    // An argument of 4 sends one event and 5 none, which fixes where the reporting ends.
    EXPECT_TRUE(game.send("call LevelLoading.levelProgressionAnalytics 5").events.empty());
}

}  // namespace

namespace {

TEST(LevelStart, TheRoadWearsTheLevelsTextureAndTheCounterStartsAtZero) {
    struct Case {
        int level;
        const char* texture;
    };
    // Levels 1 and 4 share a texture number.
    for (const Case c : {Case{1, "road/asphalt"}, Case{2, "road/dirt"}, Case{3, "road/cobbles"}, Case{4, "road/asphalt"}}) {
        ConsoleSession game;
        loadLevel(game, c.level);
        // The texture is read from the shared material, and the loop below then shows that the
        // played road wears that material.
        EXPECT_EQ(game.ok("get texture LevelLoading.roadMat"), std::string("ok \"") + c.texture + "\"")
            << "level " << c.level;
        // Every road wears that one material, so the played road shows the texture; the
        // levels not played are never built.
        for (int road = 1; road <= 4; ++road) {
            // A road that was never built answers with an error, so those replies are read with
            // send and compared in full.
            const std::string get = "get /Levels/Level" + std::to_string(road) + "/Road.material";
            if (road == c.level)
                EXPECT_EQ(game.ok(get), "ok \"road\"") << "level " << c.level;
            else
                EXPECT_EQ(game.send(get).final, "err get: no object /Levels/Level" + std::to_string(road) + "/Road")
                    << "level " << c.level;
        }
        EXPECT_EQ(game.ok("get text /Canvas/DrivingOverlay/CoinCounter"), "ok \"0\"");
        EXPECT_EQ(game.ok("get GamePlay.carController"), "ok /Vehicles/Car0");
    }
}

}  // namespace
