// The menu's start steps and its navigation, through the real scenes.
#include "MenuSession.h"

namespace menu {
namespace {

// Starts the real game at the menu's main screen and checks what its start steps store and show,
// and how its screens lead to each other. The tests press controls or call methods through the
// console, then compare reply texts, store values and event lines. Some leave for a level and come
// back, since entering the menu scene again runs its start steps a second time. A value changed
// between the two starts shows which steps repeat and which run once in a run of the game.
TEST_F(Menu, FirstStartOwnsTheGiftedVehiclesSwitchesSoundOnAndSendsTheVersionOnce) {
    for (const char* key : {"Player0", "Player7", "Player8", "Player9"}) EXPECT_EQ(storeInt(key), 1) << key;
    for (const char* key : {"Player1", "Player6"}) EXPECT_EQ(storeInt(key), 0) << key;
    EXPECT_EQ(game.ok("get Controls.isFX"), "ok true");
    EXPECT_EQ(game.ok("get Controls.isSound"), "ok true");
    EXPECT_EQ(game.ok("get Main.isMainOnce"), "ok true");

    // What a second start in the same run must leave alone.
    game.ok("set store Player7 0");
    // Both values are moved away from what the first start gave them, Player7 from 1 to 0 and isFX
    // from true to false. Left as they were, they would read the same whether or not the block ran
    // again.
    game.ok("set Controls.isFX false");
    playLevelAndReturn(1);
    EXPECT_EQ(storeInt("Player7"), 0) << "the once-per-run block ran again";
    EXPECT_EQ(game.ok("get Controls.isFX"), "ok false");
    // The count covers the events of the whole session, so one event stands for both starts
    // together.
    EXPECT_EQ(countOf(game.allEvents(), "event analytics Version_11"), 1);
}

// Player goes from 0 at the start to 9 when the showroom's choice is confirmed, and back to 0 when
// the menu starts again.
TEST_F(Menu, EveryStartWritesPlayerZeroAndShowsTheBalance) {
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "ok \"0\"");
    EXPECT_EQ(storeInt("Player"), 0);
    openLevelMap();
    EXPECT_EQ(storeInt("Player"), 9) << "the confirmed vehicle";
    press(levelButton(1));
    ASSERT_TRUE(reachScene(game, "GamePlay"));
    // The coins change while the level's scene is up, so the 1234 shown later has to come from the
    // menu's new start reading the store.
    game.ok("set store Coins 1234");
    game.ok("call GamePlay.main");
    ASSERT_TRUE(reachScene(game, "Main"));
    EXPECT_EQ(storeInt("Player"), 0);
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "ok \"1234\"");
    EXPECT_TRUE(active("/Canvas/MainPanel")) << "the home button leads to the main screen";
    EXPECT_FALSE(active("/Canvas/LevelPanel"));
    EXPECT_EQ(game.ok("get color /Canvas/TopBar"), "ok 1 1 1 0.7");
}

TEST_F(Menu, TheLevelsButtonOfALevelOpensTheMapWithTheShowroomsVehicleAndClearsTheFlag) {
    // The map opens at the level after the one stored: 12 gives level 13, which lies on Page2
    // because (13 - 1) / 10 + 1 is 2. The helper page(1) names the same page, as it counts from 0.
    game.ok("set store PlayedLevel 12");
    game.ok("set store Player3 1");  // bought; 9 is still the highest owned
    // The level is entered by a direct call, without confirming a vehicle in the showroom. Player
    // is therefore still 0 here, and the 9 read after the return was written on the way back.
    game.ok("call Main.selectLevel 1");
    ASSERT_TRUE(reachScene(game, "GamePlay"));
    game.ok("call GamePlay.Levelsbtn");
    ASSERT_TRUE(reachScene(game, "Main"));
    EXPECT_EQ(storeInt("Levelbtn"), 0);
    EXPECT_EQ(storeInt("Player"), 9);
    EXPECT_TRUE(active("/Canvas/LevelPanel"));
    EXPECT_TRUE(active(page(1))) << "the page of level 13";
    EXPECT_TRUE(active(levelButton(13) + "/Marker"));
    EXPECT_FALSE(active("/Canvas/TopBar/CarBack"));
    EXPECT_EQ(game.ok("get color /Canvas/TopBar"), "ok 1 1 1 0.28");
    EXPECT_TRUE(active("/Canvas/CarPanel")) << "the showroom stays under the map for 2 seconds";
    game.ok("wait 2.1");
    EXPECT_FALSE(active("/Canvas/CarPanel"));
}

TEST_F(Menu, ScreensSwapTheirBackControls) {
    // Objects that a step doesn't list are not checked after its press.
    struct Step {
        std::string press;
        std::vector<std::string> shown, hidden;
    };
    const Step steps[] = {
        {"/Canvas/MainPanel/PlayBtn", {"/Canvas/CarPanel", "/Canvas/TopBar/CarBack"},
         {"/Canvas/MainPanel", "/Canvas/TopBar/MainBack"}},
        {"/Canvas/TopBar/CarBack", {"/Canvas/MainPanel", "/Canvas/TopBar/MainBack"},
         {"/Canvas/CarPanel", "/Canvas/TopBar/CarBack"}},
        {"/Canvas/MainPanel/SettingsBtn", {"/Canvas/ControlPanel", "/Canvas/TopBar/SettingBack"},
         {"/Canvas/TopBar/MainBack"}},
        {"/Canvas/TopBar/SettingBack", {"/Canvas/TopBar/MainBack"},
         {"/Canvas/ControlPanel", "/Canvas/TopBar/SettingBack"}},
        {"/Canvas/TopBar/MainBack", {"/Canvas/QuitPanel"}, {"/Canvas/TopBar"}},
        {"/Canvas/QuitPanel/Frame/No", {"/Canvas/TopBar", "/Canvas/MainPanel"}, {"/Canvas/QuitPanel"}},
    };
    // The order of the steps matters, because each press needs the screen that the step before it
    // left open. CarBack, for example, can be pressed once PlayBtn has shown it.
    for (const Step& s : steps) {
        press(s.press);
        for (auto& o : s.shown) EXPECT_TRUE(active(o)) << "after " << s.press << ": " << o;
        for (auto& o : s.hidden) EXPECT_FALSE(active(o)) << "after " << s.press << ": " << o;
    }
    EXPECT_EQ(game.ok("get tween /Canvas/QuitPanel/Frame"), "ok 1");
    // The last step closed the quit panel with No, so it is opened again before Yes can be
    // pressed.
    press("/Canvas/TopBar/MainBack");
    const ConsoleReply r = game.send("press /Canvas/QuitPanel/Frame/Yes");
    EXPECT_EQ(countOf(r.events, "event quit"), 1);
}

TEST_F(Menu, LinksOpenFromTheirSettingsWhenOnline) {
    EXPECT_EQ(countOf(game.send("press /Canvas/MainPanel/MoreGamesBtn").events,
                      "event link https://www.rustore.ru/catalog/developer/stuntline"),
              1);
    // The store page and the privacy policy are empty until configured: nothing opens.
    for (const char* button : {"/Canvas/MainPanel/RateDummy", "/Canvas/MainPanel/PrivacyBtn"}) {
        // The rate dummy replaces the rate button after a rating, so here it is switched on by
        // hand to take the press.
        game.ok("set active /Canvas/MainPanel/RateDummy true");
        const ConsoleReply r = game.send(std::string("press ") + button);
        EXPECT_EQ(countOf(r.events, "event log \"No link to open\""), 1) << button;
    }
    EXPECT_FALSE(active("/Canvas/InternetWarning"));
}

TEST_F(Menu, OfflineLinksKeepOneWarningThatTheFirstScheduledHideCloses) {
    game.ok("set network off");
    // The presses come at 0, 0.5 and 1 second, and the loop ends at 1.5. The warning closes
    // between 1.9 and 2.1 seconds, so the first press's hide is what closes it; one counted from
    // the last press would come at about 3.
    for (const char* button : {"MoreGamesBtn", "PrivacyBtn", "MoreGamesBtn"}) {
        const ConsoleReply r = game.send(std::string("press /Canvas/MainPanel/") + button);
        // Searching backwards from position 0 can match at the start of the text and nowhere else,
        // which makes this a prefix test.
        for (auto& e : r.events) EXPECT_EQ(e.rfind("event link", 0), std::string::npos) << e;
        game.ok("wait 0.5");
    }
    EXPECT_EQ(game.ok("get tween /Canvas/InternetWarning"), "ok 3") << "restarted on every press";
    game.ok("wait 0.4");  // 1.9 s after the first press
    EXPECT_TRUE(active("/Canvas/InternetWarning"));
    game.ok("wait 0.2");
    EXPECT_FALSE(active("/Canvas/InternetWarning"));
}

}  // namespace
}  // namespace menu
