// The player's progress model on a store file of its own: every operation changes
// exactly its keys, as one step; what it must refuse changes nothing; a disk that
// fails in the middle of an operation leaves the file with all of it or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "PlayerProgress.h"
#include "TestFolder.h"
#include "TestVfs.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "store/ProgressStore.h"
#include "store/Store.h"

namespace {

using sl::ProgressStore;
using sl::test::TestFolder;
using sl::test::TestVfs;
using Values = std::map<std::string, std::variant<int, std::string>>;

// Every key and recording the game knows, as the store files hold them.
std::vector<std::string> knownIntKeys() {
    std::vector<std::string> keys = {"OpenedLevel",   "PlayedLevel", "Player",   "Coins",
                                     "RemoveAds",     "Rate",        "Levelbtn", "MainSceneCarSelectionCheck",
                                     "LevelAnalytics"};
    for (int v = 0; v <= 10; ++v) keys.push_back("Player" + std::to_string(v));
    for (int n = 0; n <= 41; ++n) {
        keys.push_back("LevelsPlayed" + std::to_string(n));
        keys.push_back("BestTime" + std::to_string(n));
    }
    for (const char* counter : {"Quits",       "Opens",         "PlayClick", "Settings",
                                "RateUs",      "MoreGames",     "Shop",      "SpecialOfferClick",
                                "SwitchCar",   "BuyCar",        "SelectCar", "UnlockAllVehicles",
                                "SoundSwitch", "MusicSwitch",   "Privacy",   "SwitchControl",
                                "QuitNo",      "WatchForMoney", "ShowStore", "Back",
                                "ToHome",      "Restart",       "Resume",    "DoubleReward"})
        keys.push_back(counter);
    return keys;
}

// Reads the known keys whether or not they were ever written, so two snapshots hold the same set
// of keys. Recordings get the prefix "recording " to keep them apart from the plain values.
Values snapshot(const ProgressStore& store) {
    Values values;
    for (const std::string& key : knownIntKeys()) values[key] = store.getInt(key);
    values["Email"] = store.getString("Email");
    for (int n = 0; n <= 41; ++n)
        values["recording Ghost" + std::to_string(n)] = store.getRecording("Ghost" + std::to_string(n));
    return values;
}

// What `after` holds differently from `before`.
Values changes(const Values& before, const Values& after) {
    // Relies on both sides being snapshots: `before.at` throws for a key that only `after` has. A
    // key rewritten with the value it already had does not appear.
    Values changed;
    for (const auto& [key, value] : after)
        if (before.at(key) != value) changed[key] = value;
    return changed;
}

// Turns values into one line that can be compared as text and read in a failure message. The map
// is sorted, so equal values give equal text, such as "Coins=75 PlayedLevel=3 ".
std::string describe(const Values& values) {
    std::string text;
    for (const auto& [key, value] : values) {
        text += key + "=";
        text +=
            std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value);
        text += " ";
    }
    return text.empty() ? "(nothing)" : text;
}

// Flushes so that the starting values are on the file before a test counts the operation's disk
// calls or makes the disk fail.
void seed(ProgressStore& store, const std::map<std::string, int>& values) {
    for (const auto& [key, value] : values) store.setInt(key, value);
    store.flush();
}

// A finished timed run: its time in milliseconds and a function that supplies the recording, so
// 41370 stands for 41.37 s.
PlayerProgress::TimedRun run(int ms) {
    return {ms, [] { return std::string("ghost bytes"); }};
}

// One case of the tables below: the stored values it starts from, the operation, and what must
// differ afterwards. Only differences belong in `changed`; a key that keeps its value must be left
// out, or the comparison fails.
struct Operation {
    const char* name;
    std::map<std::string, int> before;
    // Runs the operation and checks what it answers.
    std::function<void(PlayerProgress&)> run;
    Values changed;
};

// The names serve twice: they become test names, so they must be unique and made of letters and
// digits, and the failing-disk test looks three of them up by text. Where 40 is passed it is the
// number of levels. A skip costs 90 coins: 90 leaves 0 and opens level 5 after 4, while 100 on the
// unfinished level 40 leaves 10 and opens nothing further.
const Operation kOperations[] = {
    {"FirstWinRaisesPlayedLevelAndPays",
     {{"OpenedLevel", 3}, {"Coins", 5}},
     [](PlayerProgress& p) {
         // Seven coins at 10 each on top of 5 make 75. The win counts for the opened level, 3, and
         // raises PlayedLevel because that was lower; in the next case PlayedLevel is already 7
         // and stays.
         const auto win = p.creditWin(7, 40, std::nullopt);
         EXPECT_EQ(win.level, 3);
         EXPECT_EQ(win.balance, 75);
     },
     {{"PlayedLevel", 3}, {"Coins", 75}}},
    {"ReplayedWinPaysAgainAndKeepsPlayedLevel",
     {{"OpenedLevel", 3}, {"PlayedLevel", 7}},
     [](PlayerProgress& p) { EXPECT_EQ(p.creditWin(2, 40, std::nullopt).balance, 20); },
     {{"Coins", 20}}},
    {"TimedWinSetsTheBestTimeAndItsGhost",
     {{"OpenedLevel", 2}, {"PlayedLevel", 2}, {"BestTime2", 50000}},
     [](PlayerProgress& p) {
         // 41370 beats the stored 50000, so time and recording are replaced together, and the
         // answer still carries the old best. The slower 41000 against 40000 in the next case
         // changes neither.
         const auto win = p.creditWin(1, 40, run(41370));
         EXPECT_TRUE(win.newBest);
         EXPECT_EQ(win.bestBefore, 50000);
     },
     {{"Coins", 10}, {"BestTime2", 41370}, {"recording Ghost2", std::string("ghost bytes")}}},
    {"SlowerTimedWinKeepsTheBestTime",
     {{"OpenedLevel", 2}, {"PlayedLevel", 2}, {"BestTime2", 40000}},
     [](PlayerProgress& p) { EXPECT_FALSE(p.creditWin(0, 40, run(41000)).newBest); },
     {}},
    {"WinWithACountBelowZeroPaysNothing",
     {{"OpenedLevel", 1}, {"PlayedLevel", 1}, {"Coins", 30}},
     [](PlayerProgress& p) { EXPECT_EQ(p.creditWin(-4, 40, std::nullopt).balance, 30); },
     {}},
    {"DoubleRewardPaysTheCoinsAgain",
     {{"Coins", 70}},
     [](PlayerProgress& p) { EXPECT_EQ(p.creditDoubleReward(7), 140); },
     {{"Coins", 140}}},
    {"VideoRewardPays",
     {{"Coins", 50}},
     [](PlayerProgress& p) { EXPECT_EQ(p.creditReward(PlayerProgress::kVideoReward), 150); },
     {{"Coins", 150}}},
    {"SkipPaysFinishesAndOpensTheNext",
     {{"Coins", 90}, {"OpenedLevel", 4}, {"PlayedLevel", 3}},
     [](PlayerProgress& p) { EXPECT_EQ(p.skipLevel(40), PlayerProgress::Skip::Skipped); },
     {{"Coins", 0}, {"PlayedLevel", 4}, {"OpenedLevel", 5}}},
    {"SkipOfTheUnfinishedLastLevelPaysAndFinishesIt",
     {{"Coins", 100}, {"OpenedLevel", 40}, {"PlayedLevel", 39}},
     [](PlayerProgress& p) { EXPECT_EQ(p.skipLevel(40), PlayerProgress::Skip::SkippedLast); },
     {{"Coins", 10}, {"PlayedLevel", 40}}},
    {"PurchaseOwnsTheVehicleAndPays",
     {{"Coins", 1200}},
     [](PlayerProgress& p) {
         // Vehicle 3 costs 1200, so having exactly the price is enough and leaves 0.
         const auto bought = p.buyVehicle(3);
         EXPECT_TRUE(bought.bought);
         EXPECT_EQ(bought.balance, 0);
     },
     {{"Player3", 1}, {"Coins", 0}}},
    {"ChosenLevelIsCountedAndOpened",
     {{"LevelsPlayed4", 1}, {"LevelAnalytics", 3}},
     [](PlayerProgress& p) { EXPECT_TRUE(p.chooseLevel(4, 40)); },
     {{"LevelsPlayed4", 2}, {"OpenedLevel", 4}, {"LevelAnalytics", 0}}},
    {"NextLevelIsCountedAndOpened",
     {{"OpenedLevel", 4}},
     [](PlayerProgress& p) { EXPECT_TRUE(p.advanceLevel(40)); },
     {{"LevelsPlayed5", 1}, {"OpenedLevel", 5}}},
    {"FirstMenuStartOfARunGrantsTheStarterVehiclesAndTakesTheMapRequest",
     {{"Player", 3}, {"Levelbtn", 1}},
     [](PlayerProgress& p) { EXPECT_TRUE(p.startMenu(true)); },
     {{"Player0", 1}, {"Player7", 1}, {"Player8", 1}, {"Player9", 1}, {"Player", 0}, {"Levelbtn", 0}}},
    {"LaterMenuStartOnlyClearsTheChosenVehicle",
     {{"Player", 3}},
     [](PlayerProgress& p) { EXPECT_FALSE(p.startMenu(false)); },
     {{"Player", 0}}},
    {"ChosenVehicle", {}, [](PlayerProgress& p) { p.chooseVehicle(9); }, {{"Player", 9}}},
    {"LevelMapRequest", {}, [](PlayerProgress& p) { p.requestLevelMap(); }, {{"Levelbtn", 1}}},
    {"MenuScene",
     {{"MainSceneCarSelectionCheck", 2}},
     [](PlayerProgress& p) { p.enterMenuScene(); },
     {{"MainSceneCarSelectionCheck", 1}}},
    {"LevelScene",
     {{"MainSceneCarSelectionCheck", 1}},
     [](PlayerProgress& p) { p.enterLevelScene(); },
     {{"MainSceneCarSelectionCheck", 2}}},
    {"Rated", {}, [](PlayerProgress& p) { p.recordRated(); }, {{"Rate", 1}}},
    {"AdsRemoved", {}, [](PlayerProgress& p) { p.removeAds(); }, {{"RemoveAds", 1}}},
    {"UsageCounter", {{"Shop", 2}}, [](PlayerProgress& p) { EXPECT_TRUE(p.count("Shop")); }, {{"Shop", 3}}},
};

// Refused: nothing written, no step made.
const Operation kRefusals[] = {
    {"SkipWithTooFewCoins",
     {{"Coins", 89}, {"OpenedLevel", 4}},
     [](PlayerProgress& p) { EXPECT_EQ(p.skipLevel(40), PlayerProgress::Skip::TooFewCoins); },
     {}},
    {"SkipOfTheFinishedLastLevel",
     {{"Coins", 500}, {"OpenedLevel", 40}, {"PlayedLevel", 40}},
     [](PlayerProgress& p) { EXPECT_EQ(p.skipLevel(40), PlayerProgress::Skip::NothingLeft); },
     {}},
    {"PurchaseOneCoinShort",
     {{"Coins", 1999}},
     [](PlayerProgress& p) {
         // Vehicle 4 costs 2000, so 1999 falls short by 1 and the balance comes back untouched.
         // The skip refused above is just as close: 89 coins against a cost of 90.
         const auto refused = p.buyVehicle(4);
         EXPECT_FALSE(refused.bought);
         EXPECT_EQ(refused.shortBy, 1);
         EXPECT_EQ(refused.balance, 1999);
     },
     {}},
    {"PurchaseOfAnOwnedVehicle",
     {{"Coins", 5000}, {"Player2", 1}},
     [](PlayerProgress& p) { EXPECT_FALSE(p.buyVehicle(2).bought); },
     {}},
    {"PurchaseOfNoVehicle",
     {{"Coins", 5000}},
     [](PlayerProgress& p) {
         // Vehicles run from 0 to 9, and these are the first numbers outside at either end. The
         // snapshot has no key for -1, so a write there would be caught by the step count instead.
         EXPECT_FALSE(p.buyVehicle(10).bought);
         EXPECT_FALSE(p.buyVehicle(-1).bought);
     },
     {}},
    {"LevelOutsideTheMap",
     {},
     [](PlayerProgress& p) {
         // Levels count from 1, so 0 and 41 lie just outside a map of 40; the last call tries a
         // negative level on a map with no levels.
         EXPECT_FALSE(p.chooseLevel(0, 40));
         EXPECT_FALSE(p.chooseLevel(41, 40));
         EXPECT_FALSE(p.chooseLevel(-3, 0));
     },
     {}},
    {"NextLevelAfterTheLast", {{"OpenedLevel", 40}}, [](PlayerProgress& p) { EXPECT_FALSE(p.advanceLevel(40)); }, {}},
    {"NegativeReward", {{"Coins", 30}}, [](PlayerProgress& p) { EXPECT_EQ(p.creditReward(-30), 30); }, {}},
    {"CountingAProgressKey",
     {},
     [](PlayerProgress& p) {
         // Counting takes usage counters only. Otherwise a call with "Coins" or "Player3" would
         // add money or mark a vehicle as owned.
         for (const char* key :
              {"Coins", "PlayedLevel", "Player", "Player3", "LevelsPlayed7", "BestTime2", "Email", ""})
             EXPECT_FALSE(p.count(key)) << key;
     },
     {}},
};

// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const Operation& o, std::ostream* out) { *out << o.name; }

// Gives each case a store file in a folder of its own, so no case sees what another wrote. The log
// sink is shared by the whole process, so it is silenced before the case and reset after it.
class ProgressOnAFile : public ::testing::TestWithParam<Operation> {
protected:
    void SetUp() override {
        ProgressStore::setLogSink([](const std::string&) {});
    }
    void TearDown() override { ProgressStore::setLogSink(nullptr); }

    // Runs the case's operation on its stored values: the steps it made, what it changed.
    std::pair<std::uint64_t, std::string> perform() {
        // The order matters: the starting values go in first, then the snapshot and the step count
        // are taken, so the seeding shows up in neither result. Steps are counted when they are
        // handed to the store, which is why no flush is needed before reading the count.
        const Operation& op = GetParam();
        seed(*store, op.before);
        PlayerProgress progress(*store);
        const Values before = snapshot(*store);
        const std::uint64_t steps = store->stepsHandedOver();
        op.run(progress);
        return {store->stepsHandedOver() - steps, describe(changes(before, snapshot(*store)))};
    }

    TestFolder folder;
    // Declared after the folder so that it is destroyed first: the file is closed before its
    // folder goes.
    std::unique_ptr<ProgressStore> store = ProgressStore::open(folder.file("progress.db"));
};

// Two empty fixtures over the same base let each table be bound to its own test: one expects
// changes, the other expects none.
class Operations : public ProgressOnAFile {};
class Refusals : public ProgressOnAFile {};

// Both halves are needed: the values show that the right keys changed, and the single step shows
// that they changed together, so no stop in between can leave coins taken and nothing given.
TEST_P(Operations, ChangeExactlyTheirKeysInOneStep) {
    const auto [steps, changed] = perform();
    EXPECT_EQ(steps, 1u) << "one step, saved whole or not at all";
    EXPECT_EQ(changed, describe(GetParam().changed));
}

// The zero step count also catches a refusal that rewrites a key with its old value, which a
// comparison of snapshots would miss.
TEST_P(Refusals, ChangeNothing) {
    const auto [steps, changed] = perform();
    EXPECT_EQ(steps, 0u);
    EXPECT_EQ(changed, "(nothing)");
}

const auto kName = [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Progress, Operations, ::testing::ValuesIn(kOperations), kName);
INSTANTIATE_TEST_SUITE_P(Progress, Refusals, ::testing::ValuesIn(kRefusals), kName);

// The disk fails from some call of the operation's commit on, and the game is gone
// before it heals: the file holds the operation whole or not at all, for every call
// the fault can start at.
TEST(ProgressOnAFailingDisk, AnOperationIsOnTheFileWholeOrNotAtAll) {
    // Each chosen operation runs once on a working disk to learn its disk calls and its two valid
    // outcomes, then once for every point at which a fault can begin. After each of those the
    // reopened file must match one of the two outcomes exactly.
    ProgressStore::setLogSink([](const std::string&) {});
    TestVfs& vfs = TestVfs::instance();
    ProgressStore::Options options;
    options.vfs = TestVfs::kName;
    const auto named = [](std::string_view name) {
        // The name must exist in the table: a missing one would dereference the end of the array,
        // so renaming a case means changing the list below too.
        return &*std::find_if(std::begin(kOperations), std::end(kOperations),
                              [&](const Operation& o) { return o.name == name; });
    };
    // Values and a recording; values only.
    for (const Operation* op : {named("TimedWinSetsTheBestTimeAndItsGhost"), named("SkipPaysFinishesAndOpensTheNext"),
                                named("PurchaseOwnsTheVehicleAndPays")}) {
        SCOPED_TRACE(op->name);
        Values before, after;
        std::int64_t calls = 0;
        {
            TestFolder folder;
            auto store = ProgressStore::open(folder.file("progress.db"), options);
            seed(*store, op->before);
            before = snapshot(*store);
            PlayerProgress progress(*store);
            // Counting starts after the seed and the snapshot and ends after the flush, so it
            // covers the operation and its commit but not the opening of the store.
            const std::int64_t from = vfs.calls();
            op->run(progress);
            store->flush();
            calls = vfs.calls() - from;
            after = snapshot(*store);
        }
        // With too few calls the loop below would have hardly any point inside the commit to
        // break, and would pass without testing it.
        ASSERT_GT(calls, 3);
        int none = 0, whole = 0;
        // The upper bound is included on purpose: with 10 counted calls, round 10 starts the fault
        // after all of them, which gives the whole outcome expected at the end. Round 0 fails from
        // the first call.
        for (std::int64_t call = 0; call <= calls; ++call) {
            SCOPED_TRACE("fault from call " + std::to_string(call));
            TestFolder folder;
            const std::string path = folder.file("progress.db");
            {
                auto store = ProgressStore::open(path, options);
                seed(*store, op->before);
                PlayerProgress progress(*store);
                // Armed only after the seed is flushed, so the starting values are on the file and
                // "none of it" can be told from an empty store.
                vfs.failFrom(call, TestVfs::Fault::Eio, false);
                op->run(progress);
                store->flush();
            }  // closed while the disk still fails
            // The store is already closed, so nothing held in memory can complete the write once
            // the disk works again; what is read next is only what reached the file.
            vfs.clearFault();
            // Opened without the test options, as a later start of the game on a healthy disk
            // would find it.
            const Values reopened = snapshot(*ProgressStore::open(path));
            if (reopened == before)
                ++none;
            else if (reopened == after)
                ++whole;
            else
                ADD_FAILURE() << "half written: " << describe(changes(before, reopened));
        }
        EXPECT_GT(none, 0) << "the fault reached the commit";
        EXPECT_GT(whole, 0) << "a fault after the commit leaves it saved";
    }
    ProgressStore::setLogSink(nullptr);
}

// The run's model is the engine's: one per engine, following the game's current store.
TEST(ProgressService, IsTheEnginesAndFollowsTheCurrentStore) {
    // Different balances, 40 and 7, so that each answer below shows which store it came from.
    auto first = ProgressStore::inMemory();
    auto second = ProgressStore::inMemory();
    first->setInt("Coins", 40);
    second->setInt("Coins", 7);
    {
        sl::Engine engine({"", true});
        PlayerProgress& progress = PlayerProgress::current();
        EXPECT_EQ(&progress, &PlayerProgress::current());
        // The reference taken before either store was set stays in use throughout: the model looks
        // up the current store at each operation instead of keeping the one it began with.
        sl::Store::use(first.get());
        EXPECT_EQ(progress.coins(), 40);
        sl::Store::use(second.get());
        // 7 and 3 make 10 in the second store, while the first keeps its 40.
        EXPECT_EQ(progress.creditReward(3), 10);
        EXPECT_EQ(second->getInt("Coins"), 10);
        EXPECT_EQ(first->getInt("Coins"), 40);
        // Created while the first engine is still alive, so the two models exist together and
        // their addresses can be compared.
        sl::Engine other({"", true});
        EXPECT_NE(&PlayerProgress::current(), &progress) << "each engine has its own";
    }
    // Both stores are locals of this test, so the game must stop using them before they are
    // destroyed.
    sl::Store::use(nullptr);
}

}  // namespace
