// Every vehicle of the game, driven flat out from the start of the first level in
// the real game: each must settle on its springs as its model was hung, move off
// forwards, stay on its wheels and on the road, with its engine heard.
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>

#include "Catalogue.h"
#include "LevelSession.h"

namespace {

constexpr int kVehicles = catalogue::kVehicleCount;

// An angle in degrees, brought into -180..180.
double signedDegrees(double a) { return std::remainder(a, 360.0); }

// Where the level scene puts a wheel below the car's centre of mass: the height its
// model's tyre was drawn at.
double designedHubHeight(int vehicle, const std::string& wheel) {
    std::ifstream in(SL_GAME_ASSETS "/Scenes/GamePlay.json");
    const auto scene = nlohmann::json::parse(in);
    for (const auto& group : scene["objects"])
        if (group["name"] == "Vehicles")
            for (const auto& w : group["children"][size_t(vehicle)]["children"])
                if (w["name"] == wheel) return w["position"][1];
    return 1e9;
}

class FleetDrive : public ::testing::TestWithParam<int> {};

TEST_P(FleetDrive, FullThrottleOnLevelOneMovesForwardUprightAndOnTheRoad) {
    const int vehicle = GetParam();
    const std::string car = "/Vehicles/Car" + std::to_string(vehicle);
    ConsoleSession game;
    loadLevel(game, 1, vehicle);
    ASSERT_EQ(game.ok("get LevelLoading.player"), "ok " + car);
    const auto start = numbersOf(game.ok("get position /Levels/Level1/Start"));
    const double yaw = numbersOf(game.ok("get euler /Levels/Level1/Start"))[1] * M_PI / 180;

    game.ok("wait 1");
    const double carY = numbersOf(game.ok("get position " + car))[1];
    for (const char* wheel : {"WheelFL", "WheelRR"})
        EXPECT_NEAR(numbersOf(game.ok("get position " + car + "/" + wheel))[1] - carY, designedHubHeight(vehicle, wheel), 0.02)
            << wheel << ": at rest the wheels sit in the model's wheel arches";

    game.ok("drive 1 0 0");
    game.ok("wait 3");

    const auto at = numbersOf(game.ok("get position " + car));
    const auto euler = numbersOf(game.ok("get euler " + car));
    const double ahead = (at[0] - start[0]) * std::sin(yaw) + (at[2] - start[2]) * std::cos(yaw);
    const double aside = (at[0] - start[0]) * std::cos(yaw) - (at[2] - start[2]) * std::sin(yaw);
    EXPECT_GT(ahead, 15) << "three seconds at full throttle";
    EXPECT_LT(std::fabs(aside), 2) << "a straight line stays straight";
    EXPECT_LT(std::fabs(signedDegrees(euler[0])), 12) << "pitch";
    EXPECT_LT(std::fabs(signedDegrees(euler[2])), 8) << "roll";
    EXPECT_GT(at[1], start[1] - 1) << "still on the road, not below it";
    EXPECT_LT(at[1], start[1] + 1.5) << "on the road, not bouncing off it";
    EXPECT_EQ(game.ok("get " + car + ".wheelsOnGround"), "ok 4");
    EXPECT_EQ(game.ok("get " + car + ".audible"), "ok true") << "the engine is heard while sound is on";
}

// The engine follows the game's own switches: the sound-effects flag of the settings
// and the car's engine.
TEST(FleetEngineSound, FallsSilentWithTheEffectsSwitchOrTheEngineOffAndReturns) {
    ConsoleSession game;
    loadLevel(game, 2, 0);
    game.ok("drive 1 0 0");
    game.ok("wait 1");
    struct Case {
        const char* off;
        const char* on;
    };
    for (const Case& c : {Case{"set Controls.isFX false", "set Controls.isFX true"},
                          Case{"call /Vehicles/Car0.toggleEngine", "call /Vehicles/Car0.toggleEngine"}}) {
        SCOPED_TRACE(c.off);
        game.ok(c.off);
        game.ok("frames 1");
        EXPECT_EQ(game.ok("get /Vehicles/Car0.audible"), "ok false");
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(game.ok("get /Vehicles/Car0/Engine/Loop" + std::to_string(k) + ".volume"), "ok 0");
        game.ok(c.on);
        game.ok("frames 1");
        EXPECT_EQ(game.ok("get /Vehicles/Car0.audible"), "ok true");
        EXPECT_GT(numberOf(game.ok("get /Vehicles/Car0.pace")), 0.1) << "moving: above idle";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, FleetDrive, ::testing::Range(0, kVehicles),
                         [](const auto& info) { return "Car" + std::to_string(info.param); });

}  // namespace
