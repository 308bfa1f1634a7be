// Balances and counters at the int limits: a payout, a reward or a count on top of
// them stays at the limit instead of wrapping round to a negative balance.
#include <climits>
#include <string>

#include "LevelSession.h"

namespace {

const std::string kMax = std::to_string(INT_MAX);

std::string quotedNumber(long long n) { return "ok \"" + std::to_string(n) + "\""; }

// Coins before the win, coins picked up, what the win panel shows and the balance
// after the win and after the doubled reward.
struct WinCase {
    int coins;
    int pickedUp;
    long long shownWon, afterWin, shownDoubled, afterDouble;
};

const WinCase kWinCases[] = {
    {INT_MAX, 3, 30, INT_MAX, 60, INT_MAX},
    {INT_MAX - 40, 3, 30, INT_MAX - 10, 60, INT_MAX},
    {INT_MAX - 30, 3, 30, INT_MAX, 60, INT_MAX},
    {0, INT_MAX / 10, INT_MAX / 10 * 10, INT_MAX / 10 * 10, INT_MAX, INT_MAX},
    {5, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {100, 0, 0, 100, 0, 100},
};

TEST(CoinLimits, AWinAndItsDoubledRewardStopAtTheLimit) {
    for (const WinCase& c : kWinCases) {
        const std::string what = std::to_string(c.coins) + " coins, " + std::to_string(c.pickedUp) + " picked up";
        ConsoleSession game;
        game.ok("set store Coins " + std::to_string(c.coins));
        loadLevel(game, 1);
        game.ok("set GamePlay.collectableValue " + std::to_string(c.pickedUp));
        game.ok("enter /Levels/Level1/Finish");
        game.ok("frames 61");
        EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(c.afterWin)) << what;
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/CoinsWon"), quotedNumber(c.shownWon)) << what;
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Balance"), quotedNumber(c.afterWin)) << what;
        game.ok("call GamePlay.rewardCoins");
        EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(c.afterDouble)) << what;
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/CoinsWon"), quotedNumber(c.shownDoubled)) << what;
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Balance"), quotedNumber(c.afterDouble)) << what;
    }
}

TEST(CoinLimits, ACoinPickedUpAtTheLimitLeavesTheCountThere) {
    ConsoleSession game;
    loadLevel(game, 2);
    game.ok("set GamePlay.collectableValue " + kMax);
    game.ok("enter /Levels/Level2/Coins/Coin1");
    EXPECT_EQ(game.ok("get GamePlay.collectableValue"), "ok " + kMax);
    EXPECT_EQ(game.ok("get text /Canvas/DrivingOverlay/CoinCounter"), "ok \"" + kMax + "\"");
}

TEST(CoinLimits, MenuRewardsStopAtTheLimitAndSpendingStillWorks) {
    ConsoleSession game;
    game.ok("set scene Main");
    game.ok("frames 1");
    for (const int coins : {INT_MAX, INT_MAX - 50}) {
        game.ok("set store Coins " + std::to_string(coins));
        game.ok("call Main.rewardCoinsStore");
        EXPECT_EQ(game.ok("get store Coins"), "ok " + kMax) << coins;
        EXPECT_EQ(game.ok("get text /Canvas/TopBar/Coins"), "ok \"" + kMax + "\"") << coins;
    }
    game.ok("set store Coins " + kMax);
    game.ok("call Main.rewardCoins 100");  // the free-coins video
    EXPECT_EQ(game.ok("get store Coins"), "ok " + kMax);

    // A level skip pays from the top of the range, and is still refused below its cost.
    loadLevel(game, 1);
    game.ok("call GamePlay.SkipLevel");
    EXPECT_EQ(game.ok("get store Coins"), "ok " + std::to_string(INT_MAX - 90));
    loadLevel(game, 1);
    game.ok("set store Coins 89");
    game.ok("call GamePlay.SkipLevel");
    EXPECT_EQ(game.ok("get store Coins"), "ok 89");
    EXPECT_EQ(game.ok("get active /Canvas/CoinsWarning"), "ok true");
}

TEST(CoinLimits, CountersAtTheLimitStayThere) {
    ConsoleSession game;
    game.ok("set scene Main");
    game.ok("frames 1");
    for (const int start : {INT_MAX, INT_MAX - 1}) {
        game.ok("set store Shop " + std::to_string(start));
        game.ok("call CounterManager.count \"Shop\"");
        EXPECT_EQ(game.ok("get store Shop"), "ok " + kMax) << start;
    }
    // A level chosen on the map, and the next level from the win panel.
    game.ok("set store LevelsPlayed3 " + kMax);
    game.ok("call Main.selectLevel 3");
    EXPECT_EQ(game.ok("get store LevelsPlayed3"), "ok " + kMax);
    loadLevel(game, 1);
    game.ok("set store LevelsPlayed2 " + kMax);
    game.ok("call GamePlay.nextLevel");
    EXPECT_EQ(game.ok("get store LevelsPlayed2"), "ok " + kMax);
    EXPECT_EQ(game.ok("get store OpenedLevel"), "ok 2");
}

}  // namespace
