// The store panel: which back control it replaces, the free-coins video with its
// re-arm guard and offline warning, and the coin reward.
#include <functional>

#include "MenuSession.h"

namespace menu {
namespace {

const std::string kStore = "/Canvas/StorePanel";
const std::string kFreeCoins = "/Canvas/StorePanel/Frame/FreeCoins";
const std::string kWarning = "/Canvas/StorePanel/Frame/Warning";
// The tests count this line among the session's events, so a press that the guard swallows shows
// as an unchanged count.
const std::string kVideoRequest = "event ads show-rewarded 100Coins_Menu";

TEST(StorePanel, ReplacesTheBackControlOfTheScreenUnderIt) {
    struct Case {
        const char* from;
        std::function<void(ConsoleSession&)> open;
        std::string back;
    };
    const Case cases[] = {
        {"main screen", [](ConsoleSession&) {}, "/Canvas/TopBar/MainBack"},
        {"showroom", [](ConsoleSession& g) { g.ok("press /Canvas/MainPanel/PlayBtn"); }, "/Canvas/TopBar/CarBack"},
        {"settings", [](ConsoleSession& g) { g.ok("press /Canvas/MainPanel/SettingsBtn"); },
         "/Canvas/TopBar/SettingBack"},
        // Within 2 seconds of the choice the showroom still shows under the map.
        {"fresh level map",
         [](ConsoleSession& g) {
             g.ok("press /Canvas/MainPanel/PlayBtn");
             g.ok("press /Canvas/CarPanel/SelectBtn");
         },
         "/Canvas/TopBar/CarBack"},
        {"level map",
         [](ConsoleSession& g) {
             g.ok("press /Canvas/MainPanel/PlayBtn");
             g.ok("press /Canvas/CarPanel/SelectBtn");
             // 2.1 seconds is just past the 2 for which the showroom stays under the map, so the
             // expected control changes from CarBack to LevelBack.
             g.ok("wait 2.1");
         },
         "/Canvas/LevelPanel/LevelBack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ConsoleSession game;
        ASSERT_TRUE(reachScene(game, "Main"));
        c.open(game);
        game.ok("set active " + c.back + " true");  // whatever the screen showed, the panel hides it
        EXPECT_EQ(game.ok("press /Canvas/TopBar/StoreBtn"), "ok /Canvas/TopBar/StoreBtn");
        EXPECT_EQ(game.ok("get active " + kStore), "ok true");
        // No wait or frame is asked for after the press, so the swap has to be complete when the
        // press returns. The control's own flag is read because LevelBack sits inside LevelPanel
        // and could look inactive through its parent alone.
        EXPECT_EQ(game.ok("get self-active " + c.back), "ok false");
        EXPECT_EQ(game.ok("get active /Canvas/StorePanel/StoreBack"), "ok true");
        EXPECT_EQ(game.ok("get active /Canvas/TopBar/StoreBtn"), "ok false");
        EXPECT_EQ(game.ok("get tween /Canvas/StorePanel/Frame"), "ok 1");
        EXPECT_EQ(game.ok("press /Canvas/StorePanel/StoreBack"), "ok /Canvas/StorePanel/StoreBack");
        EXPECT_EQ(game.ok("get active " + kStore), "ok false");
        EXPECT_EQ(game.ok("get self-active " + c.back), "ok true");
        EXPECT_EQ(game.ok("get active /Canvas/StorePanel/StoreBack"), "ok false");
        EXPECT_EQ(game.ok("get active /Canvas/TopBar/StoreBtn"), "ok true");
    }
}

class Store : public Menu {
protected:
    void SetUp() override {
        Menu::SetUp();
        press("/Canvas/TopBar/StoreBtn");
    }
    // Counts over the whole session, so the totals in a test add up: 1 after the first accepted
    // press, 2 after the second.
    int videoRequests() { return countOf(game.allEvents(), kVideoRequest); }
};

// The presses fall at 0, 1, 2.9 and 3.1 seconds. The last one also shows that a refused press does
// not restart the guard: counted from the press at 1 second, it would still be too early.
TEST_F(Store, TheFreeCoinsButtonTakesOnePressInThreeSeconds) {
    press(kFreeCoins);
    EXPECT_EQ(videoRequests(), 1);
    game.ok("wait 1");
    press(kFreeCoins);
    EXPECT_EQ(videoRequests(), 1) << "disarmed";
    game.ok("wait 1.9");
    press(kFreeCoins);
    EXPECT_EQ(videoRequests(), 1) << "2.9 seconds after the first press";
    game.ok("wait 0.2");
    press(kFreeCoins);
    EXPECT_EQ(videoRequests(), 2);
}

TEST_F(Store, AVideoPaysAHundredIntoBalanceAndLabel) {
    // Starting from 50 tells adding the reward from setting it: 50 + 100 must give 150, not 100.
    game.ok("set store Coins 50");
    press(kFreeCoins);
    game.ok("ad opened");
    game.ok("ad rewarded");
    game.ok("ad closed");
    EXPECT_EQ(storeInt("Coins"), 150);
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "ok \"150\"");
}

TEST_F(Store, TheReArmWaitsForAVideoThatStopsTime) {
    press(kFreeCoins);
    game.ok("ad opened");
    // 5 seconds is longer than the 3 second guard, so a countdown on real time would have run out
    // here. After the video closes, the guard still needs its full 3 seconds.
    game.ok("wait 5");
    EXPECT_EQ(game.ok("get Main.clickCoin"), "ok false") << "scaled time stands still under the video";
    game.ok("ad closed");
    game.ok("wait 3.1");
    EXPECT_EQ(game.ok("get Main.clickCoin"), "ok true");
}

TEST_F(Store, OfflineTheWarningShowsAndTheButtonReArmsAtOnce) {
    game.ok("set network off");
    press(kFreeCoins);
    EXPECT_EQ(videoRequests(), 0);
    EXPECT_TRUE(active(kWarning));
    EXPECT_EQ(game.ok("get Main.clickCoin"), "ok true");
    game.ok("wait 1.1");
    EXPECT_TRUE(active(kWarning));
    game.ok("wait 0.2");
    EXPECT_FALSE(active(kWarning));
    game.ok("set network on");
    // Only 1.3 seconds have passed since the offline press, well inside the usual 3, so this
    // request goes out only because that press left the button armed.
    press(kFreeCoins);
    EXPECT_EQ(videoRequests(), 1);
}

}  // namespace
}  // namespace menu
