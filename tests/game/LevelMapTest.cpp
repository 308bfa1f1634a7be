// The level map: its page, locks and next-level marker for a completed-level count,
// the locks taking presses, and choosing a level.
#include "Catalogue.h"
#include "MenuSession.h"

namespace menu {
namespace {

// Drives the menu's level map through console commands and reads back which pages, locks and
// markers are switched on. The first test writes PlayedLevel to the store before opening the map,
// because the map is laid out from that count. Later tests share a fixture that starts with the
// map open and check refused presses, paging and the timed return to the showroom. The last one
// plays a level twice and checks what piles up in the store.
constexpr int kLevels = catalogue::kLevelCount;
constexpr int kPages = catalogue::kLevelPages;

TEST(LevelMap, PageLocksAndMarkerFollowThePlayedLevel) {
    struct Case {
        int played;
        int page;    // from 0
        int marker;  // level number; 0: none
    };
    // Pages hold ten levels: 9 played leaves level 10 next, still on page 0, while 10 played makes
    // 11 next and turns to page 1. With all 40 played, 40 / 10 would give page 4, so the last page
    // (3) must stay up, and marker 0 matches no level in the loop below.
    const Case cases[] = {{0, 0, 1}, {9, 0, 10}, {10, 1, 11}, {35, 3, 36}, {kLevels, kPages - 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("PlayedLevel " + std::to_string(c.played));
        ConsoleSession game;
        ASSERT_TRUE(reachScene(game, "Main"));
        game.ok("set store PlayedLevel " + std::to_string(c.played));
        game.ok("press /Canvas/MainPanel/PlayBtn");
        game.ok("press /Canvas/CarPanel/SelectBtn");
        for (int k = 0; k < kPages; ++k)
            EXPECT_EQ(game.ok("get self-active " + page(k)), k == c.page ? "ok true" : "ok false") << "page " << k;
        for (int level = 1; level <= kLevels; ++level) {
            // The object's own switch is read, not whether it can be seen, so levels on the hidden
            // pages are checked as well.
            EXPECT_EQ(game.ok("get self-active " + levelButton(level) + "/Marker"),
                      level == c.marker ? "ok true" : "ok false")
                << "marker of level " << level;
            // Level 1 has no lock; every level up to the next one is open.
            if (level >= 2) {
                // With 9 played, level 10 is open and 11 is the first one locked; with all played
                // no lock is left.
                EXPECT_EQ(game.ok("get self-active " + levelLock(level)), level > c.played + 1 ? "ok true" : "ok false")
                    << "lock of level " << level;
            }
        }
        EXPECT_EQ(game.ok("get tween /Canvas/LevelPanel/Frame"), "ok 1");
    }
}

class LevelMapOpen : public Menu {
protected:
    void SetUp() override {
        Menu::SetUp();
        openLevelMap();
    }
};

TEST_F(LevelMapOpen, ALockedLevelsButtonCannotBePressedThroughItsLock) {
    // The reply to a press names the object that took it, which tells a press stopped by the lock
    // from one that reached the button.
    EXPECT_EQ(game.ok("press " + levelButton(3)), "ok " + levelLock(3)) << "the lock takes the press";
    EXPECT_EQ(storeInt("LevelsPlayed3"), 0);
    EXPECT_EQ(storeInt("OpenedLevel"), 0);
    EXPECT_FALSE(active("/Canvas/LoadingPanel"));
    press(levelButton(1));
    EXPECT_EQ(storeInt("OpenedLevel"), 1);
    EXPECT_TRUE(active("/Canvas/LoadingPanel"));
    EXPECT_FALSE(active("/Canvas/TopBar"));
}

// A level number no button carries (a wrong binding, a console call) is refused with a
// log line: nothing is counted or opened, and the map stays up.
TEST_F(LevelMapOpen, ALevelOffTheMapIsRefusedAndTheMapStays) {
    // The nearest numbers outside the range on either side, so a bound that is off by one at
    // either end shows up.
    for (int level : {0, kLevels + 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        game.ok("call Main.selectLevel " + std::to_string(level));
        EXPECT_EQ(storeInt("OpenedLevel"), 0);
        EXPECT_EQ(storeInt("LevelsPlayed" + std::to_string(level)), 0);
        EXPECT_FALSE(active("/Canvas/LoadingPanel"));
        EXPECT_TRUE(active("/Canvas/LevelPanel"));
        EXPECT_TRUE(active("/Canvas/TopBar"));
    }
    const auto said = std::count_if(game.allEvents().begin(), game.allEvents().end(), [](const std::string& line) {
        // The numbers are written out, so this text must change along with the catalogue's level
        // count. It matches the refusal of 41 only, not the one for level 0, hence a count of one.
        return line.starts_with("event log") && line.find("no level 41 to choose (levels 1 to 40)") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
    // Leaves time for a scene load that was wrongly started to show itself.
    game.ok("wait 6");
    EXPECT_EQ(game.ok("get scene"), "ok \"Main\"");
}

TEST_F(LevelMapOpen, PageArrowsStepThroughThePages) {
    const char* next = "/NextPage";
    const char* previous = "/PreviousPage";
    for (int k = 0; k < 3; ++k) {
        press(page(k) + next);
        EXPECT_TRUE(active(page(k + 1)));
        EXPECT_FALSE(active(page(k)));
    }
    EXPECT_EQ(game.ok("get exists " + page(3) + next), "ok false") << "no page after the last";
    for (int k = 3; k > 0; --k) {
        press(page(k) + previous);
        EXPECT_TRUE(active(page(k - 1)));
        EXPECT_FALSE(active(page(k)));
    }
    EXPECT_EQ(game.ok("get exists " + page(0) + previous), "ok false");
}

TEST_F(LevelMapOpen, GoingBackWithinTwoSecondsKeepsTheShowroom) {
    game.ok("wait 1");
    press("/Canvas/LevelPanel/LevelBack");
    EXPECT_FALSE(active("/Canvas/LevelPanel"));
    EXPECT_TRUE(active("/Canvas/TopBar/CarBack"));
    EXPECT_EQ(game.ok("get color /Canvas/TopBar"), "ok 1 1 1 0.7");
    // Brings the total to 2.5 s since the map opened, past the two seconds at which the showroom
    // would have been hidden.
    game.ok("wait 1.5");
    EXPECT_TRUE(active("/Canvas/CarPanel")) << "the pending hide was cancelled";
}

TEST_F(Menu, ChoosingLevelSevenOnTwoVisitsCountsTwoPlays) {
    // Six levels played is the least that unlocks level 7.
    game.ok("set store PlayedLevel 6");
    playLevelAndReturn(7);
    playLevelAndReturn(7);
    EXPECT_EQ(storeInt("LevelsPlayed7"), 2);
    EXPECT_EQ(storeInt("OpenedLevel"), 7);
    EXPECT_EQ(storeInt("LevelAnalytics"), 0);
    EXPECT_EQ(countOf(game.allEvents(), "event log \"SHOW INTERSTITIAL\""), 2);
}

}  // namespace
}  // namespace menu
