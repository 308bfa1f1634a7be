// The level timer, best times, medals and the ghost of the best run, through the
// console as outside suites see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Catalogue.h"
#include "LevelSession.h"

namespace {

constexpr int kLevel = 2;  // no fly-through: the car is handed over 1.6 s in
const std::string kFinish = "/Levels/Level2/Finish";

// In seconds, while the store keeps best times in whole milliseconds, which is why the tests
// multiply by 1000 before comparing the two.
double timer(ConsoleSession& game) { return numberOf(game.ok("get level-timer")); }

// Level 2 loaded and the car handed over.
void startDriving(ConsoleSession& game) {
    // The hand-over comes 1.6 s in, so the 3 s wait leaves the timer at about 1.4 s, the run time
    // that the later tests build on. A failed ASSERT here leaves only this helper; the calling
    // test goes on.
    loadLevel(game, kLevel);
    game.ok("wait 3");
    ASSERT_TRUE(game.ok("get active /Canvas/DrivingOverlay") == "ok true");
}

void finish(ConsoleSession& game) {
    // The car is not driven to the finish: the console reports the entry directly. The length of a
    // run is therefore set by the waits before this call, and startDriving followed by finish is a
    // run of 1.4 s.
    game.ok("enter " + kFinish);
    game.ok("wait 1.5");
}

TEST(LevelTimer, RunsFromTheHandOverAndShowsOnTheHud) {
    ConsoleSession game;
    loadLevel(game, kLevel);
    EXPECT_EQ(game.ok("get level-timer"), "ok 0");
    EXPECT_EQ(game.ok("get text /Canvas/DrivingOverlay/Timer"), "ok \"0:00.00\"");
    game.ok("wait 3");
    const double started = timer(game);
    EXPECT_NEAR(started, 3 - 1.6, 0.05);
    game.ok("frames 60");
    // The difference between two readings does not depend on the exact moment of the hand-over, so
    // it can be held to a millisecond where the first reading needs 0.05 s. 60 frames are one
    // second, which takes the display from 1.40 to 2.40.
    EXPECT_NEAR(timer(game), started + 1, 1e-3);
    EXPECT_EQ(game.ok("get text /Canvas/DrivingOverlay/Timer"), "ok \"0:02.40\"");
}

// Each way of holding the level, then a second of driving: only the driving counts.
struct Hold {
    const char* name;
    // Console lines sent in order: the first list stops the level, the second sets it going again.
    // The release must undo the hold completely, or the second of driving that follows would not
    // be counted.
    std::vector<std::string> hold, release;
};
// GoogleTest finds this by its name and prints the case's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const Hold& h, std::ostream* os) { *os << h.name; }

class TimerStandsStill : public ::testing::TestWithParam<Hold> {};

INSTANTIATE_TEST_SUITE_P(
    Level, TimerStandsStill,
    ::testing::Values(Hold{"Paused", {"call GamePlay.pause"}, {"call GamePlay.resume"}},
                      Hold{"BackKey", {"key back"}, {"key back"}},
                      Hold{"TimeScaleZero", {"set timescale 0"}, {"set timescale 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TimerStandsStill, WhileTheLevelIsHeld) {
    ConsoleSession game;
    startDriving(game);
    const double before = timer(game);
    for (const auto& line : GetParam().hold) game.ok(line);
    // Two seconds' worth of frames are run, and the comparison that follows is for equality, so
    // even a single frame counted during the hold fails the test.
    game.ok("frames 120");
    EXPECT_DOUBLE_EQ(timer(game), before);
    for (const auto& line : GetParam().release) game.ok(line);
    game.ok("frames 60");
    // The margin is a little more than one frame (1/60 s, about 0.017), so the frame in which the
    // level is released may fall on either side.
    EXPECT_NEAR(timer(game), before + 1, 0.02);
}

// The first level hands over under its demo panel, which covers the controls: the
// clock and the ghost's recording wait until the player has closed it.
TEST(LevelTimer, OnTheFirstLevelItStartsWhenTheDemoPanelCloses) {
    ConsoleSession game;
    loadLevel(game, 1);
    game.ok("call LevelLoading.SkipButtonCamAnim");
    game.ok("wait 5");
    ASSERT_EQ(game.ok("get active /Canvas/DrivingOverlay"), "ok true");
    ASSERT_EQ(game.ok("get active /Canvas/DemoPanel"), "ok true");
    game.ok("wait 7");  // reading the panel
    EXPECT_EQ(game.ok("get level-timer"), "ok 0");
    EXPECT_EQ(game.ok("get LevelTimer.hasStarted"), "ok false") << "no ghost recorded under the panel";
    game.ok("press /Canvas/DemoPanel/Close");
    game.ok("frames 60");
    EXPECT_NEAR(timer(game), 1, 0.02);
    EXPECT_EQ(game.ok("get LevelTimer.hasStarted"), "ok true");
}

TEST(LevelTimer, ARespawnKeepsItRunningAndARestartStartsItAgain) {
    ConsoleSession game;
    startDriving(game);
    const double before = timer(game);
    game.ok("enter /Levels/Level2/FailZones/FailZone1");
    game.ok("wait 3");
    // The timer stood at about 1.4 before the fall, so it must now be above 3.9. Had the respawn
    // set it back to zero, the 3 s wait could have brought it to 3 at most.
    EXPECT_GT(timer(game), before + 2.5);
    game.ok("call GamePlay.restart");
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get level-timer"), "ok 0");
    game.ok("wait 3");
    EXPECT_NEAR(timer(game), 3 - 1.6, 0.05);
}

TEST(LevelTimer, StopsAtTheFinishAndTheWinPanelShowsTheRun) {
    ConsoleSession game;
    startDriving(game);
    finish(game);
    const double time = timer(game);
    game.ok("wait 2");
    EXPECT_DOUBLE_EQ(timer(game), time);
    // Rounded to the nearest millisecond, as the stored value is expected to be: 1.4 s becomes
    // 1400. Cutting off the fraction could give 1399 when the double lies just under the true
    // value.
    const std::string ms = std::to_string(std::lround(time * 1000));
    EXPECT_EQ(game.ok("get store BestTime2"), "ok " + ms);
    EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Time"), "ok \"Time 0:01.40\"");
    EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Best"), "ok \"Best 0:01.40\"");
    EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Medal"), "ok \"Gold medal\"");
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel/NewRecord"), "ok true");
    // The win itself is as it was.
    EXPECT_EQ(game.ok("get store PlayedLevel"), "ok 2");
    // Every entry of the finish wins again: the same run is still the new best.
    finish(game);
    // The second win brings the same 1400 ms that is now in the store. An equal time stored before
    // the play is no record (the Equal case of BestTimes), but a repeated win must not lose the
    // record this play has just set.
    EXPECT_EQ(game.ok("get store BestTime2"), "ok " + ms);
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel/NewRecord"), "ok true");
}

// The two results are separate: the win marks the level as played, but with the timer never
// started there is no time to store. Storing its 0 would leave a best that no run could beat.
TEST(LevelTimer, AFinishBeforeTheHandOverIsNoTimedRun) {
    ConsoleSession game;
    loadLevel(game, kLevel);
    finish(game);
    EXPECT_EQ(game.ok("get best-time 2"), "ok none");
    EXPECT_EQ(game.ok("get store PlayedLevel"), "ok 2");
}

// The stored best before a 1.4 s run, and what it is after.
struct BestCase {
    const char* name;
    int stored;
    // For -1 the test puts in the measured run, 1400 ms; other values are compared as they stand.
    int after;  // -1: the run's own time
    bool newRecord;
};
void PrintTo(const BestCase& c, std::ostream* os) { *os << c.name; }

class BestTimes : public ::testing::TestWithParam<BestCase> {};

// Equal shows that the comparison is strict: 1400 against 1400 is no record. Nonsense shows that
// it is not a bare less-than: -5 is below 1400, yet it has to count as no best at all, just like
// 0.
INSTANTIATE_TEST_SUITE_P(OnlyGoDown, BestTimes,
                         ::testing::Values(BestCase{"None", 0, -1, true}, BestCase{"Slower", 99000, -1, true},
                                           BestCase{"Faster", 900, 900, false}, BestCase{"Equal", 1400, 1400, false},
                                           BestCase{"Nonsense", -5, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BestTimes, AWinStoresOnlyABetterTime) {
    const BestCase& c = GetParam();
    ConsoleSession game;
    game.ok("set store BestTime2 " + std::to_string(c.stored));
    startDriving(game);
    finish(game);
    const int run = int(std::lround(timer(game) * 1000));
    // The Equal case stores exactly 1400, so it means something only if the run takes exactly that
    // long. If the hand-over time or the wait in startDriving changes, the table has to change
    // with it.
    ASSERT_EQ(run, 1400);
    const int after = c.after < 0 ? run : c.after;
    EXPECT_EQ(game.ok("get store BestTime2"), "ok " + std::to_string(after));
    EXPECT_EQ(numberOf(game.ok("get best-time 2")), after / 1000.0);
    EXPECT_EQ(game.ok("get active /Canvas/WinPanel/NewRecord"), c.newRecord ? "ok true" : "ok false");
    EXPECT_EQ(game.ok("get ghost"), "ok none");  // this play had none to follow
}

TEST(BestTimes, OtherLevelsAndKeysAreLeftAlone) {
    ConsoleSession game;
    startDriving(game);
    finish(game);
    // A level without a best reads 0 from the store but "none" from the console, so a caller of
    // best-time never has to treat 0 as a time.
    EXPECT_EQ(game.ok("get best-time 3"), "ok none");
    EXPECT_EQ(game.ok("get store BestTime3"), "ok 0");
    EXPECT_EQ(game.ok("get medal 3"), "ok none");
}

double target(const std::string& medal, int level) {
    // The table is flat: the whole dotted text, such as "medals.gold.7", is one key and not a path
    // through nested objects. A missing entry makes at() throw, which fails the test.
    std::ifstream in(STUNTLINE_MEDALS);
    return nlohmann::json::parse(in).at("medals." + medal + "." + std::to_string(level)).get<double>();
}

TEST(Medals, TargetsGrowWithTheCourseAndGoldIsBelowSilver) {
    for (int level = 1; level <= catalogue::kLevelCount; ++level) {
        EXPECT_GT(target("gold", level), 5) << level;
        EXPECT_LT(target("gold", level), target("silver", level)) << level;
    }
}

TEST(Medals, ATableOfTimes) {
    constexpr int level = 7;
    // Whole milliseconds are needed because the cases below step one to each side of a target.
    // Rounding keeps a product that lands just under a whole number from slipping to the one
    // below.
    const int gold = int(std::lround(target("gold", level) * 1000));
    const int silver = int(std::lround(target("silver", level) * 1000));
    const struct {
        // The targets themselves still earn their medal: gold ms is gold and gold + 1 is silver,
        // silver ms is silver and silver + 1 is bronze. Bronze has no upper limit, and 0 or less
        // is no time, so no medal.
        int stored;
        const char* medal;
    } cases[] = {{0, "none"},          {-1, "none"},           {1, "gold"},           {gold - 1, "gold"},
                 {gold, "gold"},       {gold + 1, "silver"},   {silver, "silver"},    {silver + 1, "bronze"},
                 {silver * 10, "bronze"}};
    ConsoleSession game;
    for (const auto& c : cases) {
        // One session serves all the cases, since the medal is worked out from the stored time
        // whenever it is asked for and no level has to be loaded.
        game.ok("set store BestTime7 " + std::to_string(c.stored));
        EXPECT_EQ(game.ok("get medal 7"), std::string("ok ") + c.medal) << c.stored << " ms";
    }
    // These lines are meant to be refused, so they go through send, which hands back the error
    // reply for the test to look at.
    EXPECT_EQ(game.send("get medal 0").final.rfind("err", 0), 0u);
    EXPECT_EQ(game.send("get best-time x").final.rfind("err", 0), 0u);
}

// Each tile: its best time, and its medal as an icon in the medal's colour (unseen
// without one).
TEST(Medals, TheLevelMapShowsEachLevelsMedalAndBestTime) {
    ConsoleSession game;
    game.ok("set store PlayedLevel 3");
    game.ok("set store BestTime1 1000");
    game.ok("set store BestTime3 999999");
    game.ok("set scene Main");
    game.ok("frames 2");
    game.ok("set active /Canvas/LevelPanel true");
    game.ok("frames 1");
    const std::string tile = "/Canvas/LevelPanel/Frame/Page1/Level";
    EXPECT_EQ(game.ok("get text " + tile + "1/Medal"), "ok \"0:01.00\"");
    EXPECT_EQ(game.ok("get text " + tile + "2/Medal"), "ok \"\"");
    EXPECT_EQ(game.ok("get text " + tile + "3/Medal"), "ok \"16:39.99\"");
    EXPECT_EQ(game.ok("get color " + tile + "1/MedalIcon"), "ok 0.85 0.62 0.05 1") << "gold";
    EXPECT_EQ(game.ok("get active " + tile + "2/MedalIcon"), "ok false") << "none";
    EXPECT_EQ(game.ok("get active " + tile + "3/MedalIcon"), "ok true");
    EXPECT_EQ(game.ok("get color " + tile + "3/MedalIcon"), "ok 0.72 0.42 0.18 1") << "bronze";
}

// The win panel: the medal's icon, what the next medal up still needs, and by how much
// a new record beat the old one.
TEST(Medals, TheWinPanelShowsTheMedalTheNextTargetAndTheRecordsGain) {
    struct Case {
        const char* what;
        double idle;  // seconds standing before the finish (the run is 1.40 s without)
        int stored;   // the best before the run; 0: none
        const char* medal;
        const char* next;         // the next medal's name; "" for none
        double nextTarget;        // its target, seconds
        const char* record;       // "" when the run is no new record
    };
    const Case cases[] = {
        {"gold, a first time", 0, 0, "Gold medal", "", 0, "New record!"},
        {"gold, 1.23 s off the record", 0, 2634, "Gold medal", "", 0, "New record! \u22121.23 s"},
        // Idle times from the targets, which follow the courses: halfway between gold
        // and silver, and past silver.
        {"silver", (target("gold", kLevel) + target("silver", kLevel)) / 2 - 1.4, 0, "Silver medal", "Gold",
         target("gold", kLevel), "New record!"},
        {"bronze, slower than the best", target("silver", kLevel) + 5, 50000, "Bronze medal", "Silver",
         target("silver", kLevel), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleSession game;
        if (c.stored) game.ok("set store BestTime2 " + std::to_string(c.stored));
        startDriving(game);
        if (c.idle > 0) game.ok("wait " + std::to_string(c.idle));
        finish(game);
        const double run = numberOf(game.ok("get level-timer"));
        EXPECT_EQ(game.ok("get text /Canvas/WinPanel/Medal"), std::string("ok \"") + c.medal + "\"");
        EXPECT_EQ(game.ok("get active /Canvas/WinPanel/MedalIcon"), "ok true");
        const std::string next = game.ok("get text /Canvas/WinPanel/NextMedal");
        if (*c.next) {
            const std::string prefix = std::string("ok \"") + c.next + ": ";
            ASSERT_EQ(next.rfind(prefix, 0), 0u) << next;
            EXPECT_TRUE(next.ends_with(" s faster\"")) << next;
            EXPECT_NEAR(std::stod(next.substr(prefix.size())), run - c.nextTarget, 0.011) << next;
        } else {
            EXPECT_EQ(next, "ok \"\"");
        }
        EXPECT_EQ(game.ok("get active /Canvas/WinPanel/NewRecord"), *c.record ? "ok true" : "ok false");
        if (*c.record) {
            EXPECT_EQ(game.ok("get text /Canvas/WinPanel/NewRecord"), std::string("ok \"") + c.record + "\"");
        }
    }
}

// A ghost sample's pose against the car's: the same run, driven again.
double gap(ConsoleSession& game) {
    const auto a = numbersOf(game.ok("get position /Ghost"));
    const auto b = numbersOf(game.ok("get position /Vehicles/Car0"));
    double sum = 0;
    // Summing the squares over x, y and z gives the straight-line distance, so drift in one
    // direction cannot cancel drift in another.
    for (size_t i = 0; i < 3; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

// A run driven and finished, so the next play has its ghost.
void recordARun(ConsoleSession& game) {
    startDriving(game);
    game.ok("drive 1 0 0");
    game.ok("frames 150");
    game.ok("drive 0 0 1");
    finish(game);
    game.ok("drive 0 0 0");
}

// A recorded run driven with the same inputs again: the ghost is where the car is.
TEST(Ghost, FollowsTheBestRunOnTheNextPlay) {
    ConsoleSession game;
    recordARun(game);
    EXPECT_EQ(game.ok("get active /Ghost/Model"), "ok false");
    game.ok("call GamePlay.restart");
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get ghost"), "ok on");
    EXPECT_EQ(game.ok("get active /Ghost/Model"), "ok false");  // not before the run starts
    game.ok("wait 3");
    EXPECT_EQ(game.ok("get active /Ghost/Model"), "ok true");
    game.ok("drive 1 0 0");
    // Every frame, to the end of the recording (the finish came at 3.9 s, its last tick at 3.75 s).
    while (timer(game) < 3.75 - 1e-6) {
        game.ok("frames 1");
        EXPECT_LT(gap(game), 0.05) << "after " << timer(game) << " s";
    }
}

// Driven the same, the car sits inside the ghost: it is faded out entirely and the gap
// reads level. Held back, the ghost pulls ahead, shows again and the gap says by how
// much the car is behind.
TEST(Ghost, FadesOutOverTheCarAndShowsTheGapToIt) {
    ConsoleSession game;
    recordARun(game);
    game.ok("call GamePlay.restart");
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay/GhostGap"), "ok false") << "not before the run starts";
    game.ok("wait 3");
    const std::string body = "/Ghost/Model/Body";
    game.ok("drive 1 0 0");
    game.ok("frames 60");
    EXPECT_EQ(game.ok("get active /Canvas/DrivingOverlay/GhostGap"), "ok true");
    EXPECT_EQ(game.ok("get text /Canvas/DrivingOverlay/GhostGap"), "ok \"\u00b10.0 s\"");
    EXPECT_EQ(game.ok("get renderer " + body), "ok false") << "the ghost must not hide the car inside it";

    game.ok("drive 0 0 0");
    game.ok("call GamePlay.restart");
    game.ok("wait 3");
    game.ok("frames 60");  // a second standing while the ghost drives off
    game.ok("drive 1 0 0");
    game.ok("frames 30");
    const std::string gapText = game.ok("get text /Canvas/DrivingOverlay/GhostGap");
    ASSERT_EQ(gapText.rfind("ok \"+", 0), 0u) << gapText;
    EXPECT_GE(std::stod(gapText.substr(5)), 0.8) << gapText;
    EXPECT_EQ(game.ok("get renderer " + body), "ok true") << "far enough ahead to see";
}

TEST(Ghost, SwitchedOffThereIsNone) {
    ConsoleSession game;
    startDriving(game);
    finish(game);
    game.ok("set Controls.isGhost false");
    EXPECT_EQ(game.ok("get ghost"), "ok off");
    game.ok("call GamePlay.restart");
    game.ok("wait 3");
    EXPECT_EQ(game.ok("get ghost"), "ok off");
    EXPECT_EQ(game.ok("get active /Ghost/Model"), "ok false");
    game.ok("set Controls.isGhost true");
    game.ok("call GamePlay.restart");
    game.ok("wait 3");
    // The recording outlives being switched off: the play in between never finished, so what is
    // followed here is still the run from the start of the test.
    EXPECT_EQ(game.ok("get ghost"), "ok on");
}

TEST(Ghost, TheSettingsPanelSwitchesIt) {
    ConsoleSession game;
    game.ok("set scene Main");
    game.ok("frames 2");
    game.ok("set active /Canvas/ControlPanel true");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("get active /Canvas/ControlPanel/Frame/GhostOff"), "ok true");
    EXPECT_EQ(game.ok("get active /Canvas/ControlPanel/Frame/GhostOn"), "ok false");
    // The button on show is the one that changes the setting: GhostOff while ghosts are on, then
    // GhostOn in its place. Pressing it has to reach both the setting and the answer to "get
    // ghost".
    game.ok("press /Canvas/ControlPanel/Frame/GhostOff");
    EXPECT_EQ(game.ok("get Controls.isGhost"), "ok false");
    EXPECT_EQ(game.ok("get ghost"), "ok off");
    EXPECT_EQ(game.ok("get active /Canvas/ControlPanel/Frame/GhostOn"), "ok true");
    game.ok("press /Canvas/ControlPanel/Frame/GhostOn");
    EXPECT_EQ(game.ok("get Controls.isGhost"), "ok true");
}

// The store file after a run that kept a ghost, with its recording changed behind the game.
void damageRecording(const std::string& file, int level) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The first sample's x becomes 0xffffffff.
    const std::string sql = "UPDATE recordings SET data = substr(data, 1, 11) || x'ffffffff' || substr(data, 16) "
                            "WHERE name = 'Ghost" + std::to_string(level) + "'";
    // SQL's substr counts from 1, so bytes 1 to 11 stay, 12 to 15 are replaced and the rest
    // follows from 16. The length is unchanged, which leaves the checksum, not the size, to give
    // the damage away.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // An UPDATE that matches no row still succeeds, so this count is what shows that the run
    // really left a recording for the level.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
}

TEST(Ghost, ADamagedRecordingIsNoGhostAndTheLevelPlaysOn) {
    ConsoleSession first;
    startDriving(first);
    first.ok("drive 1 0 0");
    first.ok("frames 60");
    finish(first);
    ASSERT_EQ(first.finish(), 0);
    const std::string store = first.dataDir() + "/progress.db";
    damageRecording(store, kLevel);

    ConsoleSession game({"--store", store});
    loadLevel(game, kLevel);
    EXPECT_EQ(game.ok("get ghost"), "ok none");
    // The store finds it by its own checksum and never hands it to the level: the player is told.
    const auto& events = game.allEvents();
    EXPECT_GT(std::count_if(events.begin(), events.end(),
                            [](const std::string& line) {
                                return line.starts_with("event log ") &&
                                       line.find("A saved recording is damaged (\\\"Ghost2\\\")") != std::string::npos;
                            }),
              0);
    game.ok("wait 3");
    EXPECT_EQ(game.ok("get active /Ghost/Model"), "ok false");
    EXPECT_GT(timer(game), 1);
    EXPECT_NE(game.ok("get best-time 2"), "ok none");
}

}  // namespace
