// A course's moving obstacles, in the level as laid: the sliding wall goes in and out
// across the road by its slide either way of where it was laid, and the hammer swings.
#include <cmath>

#include "LevelSession.h"

namespace {

TEST(Obstacles, TheWallSlidesAcrossTheRoadAndTheHammerSwings) {
    ConsoleSession game;
    loadLevel(game, 12);  // a sliding wall
    const std::string wall = "/Levels/Level12/Obstacles/Obstacle1/Slide";
    const std::string travel = game.ok("get " + wall + ".slide");
    const double slide = numberOf(travel);
    ASSERT_GT(slide, 1) << travel;
    const auto laid = numbersOf(game.ok("get position " + wall));
    double furthest = 0;
    for (int k = 0; k < 40; ++k) {  // a period and more, at 0.1 s
        game.ok("frames 6");
        const auto p = numbersOf(game.ok("get position " + wall));
        furthest = std::max(furthest, std::hypot(p.at(0) - laid.at(0), p.at(2) - laid.at(2)));
        EXPECT_NEAR(p.at(1), laid.at(1), 0.01) << "it slides, it does not rise";
    }
    EXPECT_GT(furthest, slide * 0.9);
    EXPECT_LT(furthest, slide * 2 + 0.01) << "from one end to the other at most";

    loadLevel(game, 7);  // a hammer
    const std::string hammer = "/Levels/Level7/Obstacles/Obstacle1/Swing";
    double widest = 0;
    for (int k = 0; k < 40; ++k) {
        game.ok("frames 6");
        const double pitch = numbersOf(game.ok("get euler " + hammer)).at(0);
        widest = std::max(widest, std::abs(std::remainder(pitch, 360.0)));
    }
    EXPECT_GT(widest, 30) << "the hammer swings";
}

}  // namespace
