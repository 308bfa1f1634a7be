// A real drive on real physics: from the start of level 1 to its finish. Level 1 bends
// gently both ways and is railed throughout, so even a driver who never steers is
// carried along the rails to the finish (the autopilot drives it properly elsewhere).
#include "LevelSession.h"

namespace {

TEST(LevelDrive, FullThrottleFromTheStartReachesTheFinishAndTheWinIsRecorded) {
    ConsoleSession game;
    loadLevel(game, 1);
    game.ok("drive 1 0 0");
    bool won = false;
    // Game seconds, not real ones: the scrape along the rails takes about 21.
    for (int second = 0; second < 40 && !won; ++second) {
        game.ok("frames 60");
        won = game.ok("get active /Canvas/WinPanel") == "ok true";
    }
    ASSERT_TRUE(won) << "the vehicle is at " << game.ok("get position /Vehicles/Car0");
    EXPECT_EQ(game.ok("get store PlayedLevel"), "ok 1");
    EXPECT_EQ(countOf(game.allEvents(), "event analytics level_complete level_index=1"), 1);
    EXPECT_EQ(game.ok("get kinematic /Vehicles/Car0"), "ok true") << "stopped after the finish";
    EXPECT_GT(numbersOf(game.ok("get position /Vehicles/Car0"))[1], 0) << "still on the road";
}

}  // namespace
