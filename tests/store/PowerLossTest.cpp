// Power cuts, replayed: the game's steps run once on a recording file layer, then at
// every sync and every acknowledgement in turn the files are rebuilt as a power cut
// there would leave them (unsynced writes dropped, or a random part of them kept), and
// the store must open clean, holding the progress as it was after one of the steps:
// every acknowledged step, and no half step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include "GameSteps.h"
#include "TestFolder.h"
#include "TestVfs.h"
#include "store/StoreBatch.h"

namespace sl {
namespace {

using test::GameSteps;
using test::StoreValues;
using test::TestFolder;
using test::TestVfs;

// Cuts at each point that keep a random part of the unsynced writes; scripts/soak-store.sh
// sets STORE_CUT_VARIANTS for many more.
int partialCutsPerPoint() {
    const char* text = std::getenv("STORE_CUT_VARIANTS");
    return text ? std::max(1, std::atoi(text)) : 3;
}

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return verdict;
}

std::string shown(const StoreValues& values) {
    std::ostringstream out;
    for (const auto& [key, value] : values) {
        if (key.starts_with("Filler")) continue;
        out << key << "=";
        if (const int* number = std::get_if<int>(&value))
            out << *number << " ";
        else
            out << "\"" << std::get<std::string>(value).substr(0, 20) << "\" ";
    }
    return out.str();
}

// What a state reads as, every key of the run included (missing: 0 or "").
StoreValues asRead(const StoreValues& state, const StoreValues& universe) {
    StoreValues read;
    for (const auto& [key, kind] : universe) {
        const auto found = state.find(key);
        if (found != state.end())
            read[key] = found->second;
        else if (std::holds_alternative<int>(kind))
            read[key] = 0;
        else
            read[key] = std::string();
    }
    return read;
}

// A cut in the middle of a commit may leave a log that recovery does not take in to
// its end: the player is told it was kept, which is no loss; any other notice is.
std::string problemBesidesACutLog(const ProgressStore& store) {
    const std::string problem = store.problem();
    if (problem.empty() || problem.find("its log is damaged or was cut short") != std::string::npos) return "";
    return "problem at open: " + problem;
}

struct Verdict {
    int cuts = 0;
    int survived = 0;
    std::string firstLoss;
};

// What a store opened after a cut holds wrong: "" when nothing; acked is the number of
// marks (acknowledgements) before the cut.
using CutCheck = std::function<std::string(const std::string& path, int acked)>;

// Right before every sync (of a file or of the folder), right after every
// acknowledgement, and after everything: the files rebuilt as the cut leaves them
// (from `before`, the files as the recording found them), checked.
Verdict cutAtEverySync(const std::vector<TestVfs::Event>& events, const test::Files& before, const CutCheck& check) {
    std::mt19937 random(1234);
    Verdict verdict;
    int acked = 0;
    for (size_t at = 0; at <= events.size(); ++at) {
        size_t cut = at;
        if (at < events.size()) {
            if (events[at].kind == TestVfs::Event::Mark)
                cut = at + 1, ++acked;
            else if (events[at].kind != TestVfs::Event::Sync && events[at].kind != TestVfs::Event::FolderSync)
                continue;
        }
        for (int variant = 0, variants = partialCutsPerPoint(); variant <= variants; ++variant) {
            const TestFolder after;
            for (const auto& [name, bytes] : test::filesAfterPowerCut(events, cut, variant > 0, random, before))
                TestFolder::writeFile(after.file(name), bytes);
            const std::string path = after.file("progress.db");
            ++verdict.cuts;
            const std::string integrity = integrityOf(path);
            const std::string loss = integrity != "ok" ? "integrity_check: " + integrity : check(path, acked);
            if (loss.empty())
                ++verdict.survived;
            else if (verdict.firstLoss.empty())
                verdict.firstLoss = "cut before event " + std::to_string(cut) + " of " + std::to_string(events.size()) +
                                    (variant ? " (part of the unsynced writes kept)" : "") + ", " +
                                    std::to_string(acked) + " steps acknowledged: " + loss;
        }
    }
    return verdict;
}

Verdict cutThePower(const GameSteps& steps, const ProgressStore::Options& weaker) {
    TestFolder folder;
    TestVfs& vfs = TestVfs::instance();
    ProgressStore::Options options = weaker;
    options.vfs = TestVfs::kName;
    ProgressStore::setLogSink([](const std::string&) {});

    vfs.startRecording();
    const GameSteps::Played played = steps.play(folder.file("progress.db"), options, [&] { vfs.mark(); });
    vfs.stopRecording();
    const std::vector<StoreValues>& states = played.states;

    StoreValues universe;
    for (const StoreValues& state : states) universe.insert(state.begin(), state.end());
    const Verdict verdict = cutAtEverySync(vfs.events(), {}, [&](const std::string& path, int acked) -> std::string {
        const auto store = ProgressStore::open(path);
        const StoreValues found = test::readBack(*store, states);
        // What was acknowledged, or a later step that was on its way.
        const size_t known = acked == 0 ? 0 : played.acknowledged[size_t(acked) - 1];
        bool afterAStep = false;
        for (size_t step = known; step < states.size() && !afterAStep; ++step)
            afterAStep = found == asRead(states[step], universe);
        if (const std::string problem = problemBesidesACutLog(*store); !problem.empty()) return problem;
        if (!afterAStep) return "values: " + shown(found) + "\n  acknowledged: " + shown(asRead(states[known], universe));
        return "";
    });
    ProgressStore::setLogSink(nullptr);
    return verdict;
}

TEST(PowerLoss, EveryAcknowledgedStepSurvivesAndNoStepIsTorn) {
    const Verdict verdict = cutThePower(GameSteps{}, {});
    std::cout << "power cuts tried: " << verdict.cuts << ", survived: " << verdict.survived << "\n";
    EXPECT_GT(verdict.cuts, 100);
    EXPECT_EQ(verdict.survived, verdict.cuts) << verdict.firstLoss;
}

// As the game writes: steps handed to the writer without waiting, which may take
// several together; flushed every few steps.
TEST(PowerLoss, StepsHandedOverWithoutWaitingSurviveAsWholeSteps) {
    const Verdict verdict = cutThePower(GameSteps{.flushEvery = 3}, {});
    std::cout << "power cuts tried: " << verdict.cuts << ", survived: " << verdict.survived << "\n";
    EXPECT_GT(verdict.cuts, 50);
    EXPECT_EQ(verdict.survived, verdict.cuts) << verdict.firstLoss;
}

// The check above must see what a weaker store loses; each of these does lose.
struct WeakerCase {
    const char* name;
    GameSteps steps;
    ProgressStore::Options options;
};

const WeakerCase kWeakerCases[] = {
    {"SynchronousOff", {}, {"", "WAL", "OFF"}},
    {"JournalOff", {}, {"", "OFF", "FULL"}},
    {"WinInTwoTransactions", {.splitWin = true}, {}},
    {"HandedOverWithSynchronousOff", {.flushEvery = 3}, {"", "WAL", "OFF"}},
};

void PrintTo(const WeakerCase& c, std::ostream* out) { *out << c.name; }

class WeakerStore : public ::testing::TestWithParam<WeakerCase> {};

TEST_P(WeakerStore, LosesProgressThePowerCutsShow) {
    const Verdict verdict = cutThePower(GetParam().steps, GetParam().options);
    std::cout << GetParam().name << ": power cuts tried: " << verdict.cuts << ", survived: " << verdict.survived
              << "\n  first loss: " << verdict.firstLoss << "\n";
    EXPECT_LT(verdict.survived, verdict.cuts);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeakerStore, ::testing::ValuesIn(kWeakerCases),
                         [](const ::testing::TestParamInfo<WeakerCase>& info) { return info.param.name; });

// A session killed (as a phone kills a game in the background) leaves its log as it
// was, possibly near or past the length at which SQLite copies it into the main
// file. The next session opens on it and writes; a power cut at any sync of that
// session must keep every value the killed one had saved, and every step this one
// acknowledged.
constexpr size_t kLogFrame = 24 + 4096;
constexpr size_t kLongLog = 32 + 999 * kLogFrame;

// The files a session leaves when it is killed after saving steps until its log is
// long: what the system had of them then (all of it, as a kill loses no written byte).
// The store copies each step into the main file now; a build that did not (or a kill
// in the middle of a long copy) leaves such a log.
test::Files filesOfAKilledSession(StoreValues& saved) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    ProgressStore::Options leavesItInTheLog;
    leavesItInTheLog.checkpointEveryStep = false;
    const auto store = ProgressStore::open(path, leavesItInTheLog);
    test::Files files;
    constexpr int kMostSteps = 1000;
    for (int step = 0; step < kMostSteps && TestFolder::readFile(path + "-wal").size() < kLongLog; ++step) {
        StoreBatch batch(*store);
        for (int key = 0; key < 8; ++key) {
            const std::string name = "Old" + std::to_string(step * 8 + key);
            const std::string value(3000, char('a' + (step + key) % 26));  // a page of its own
            store->setString(name, value);
            saved[name] = value;
        }
        store->setInt("OldSteps", step + 1);
        saved["OldSteps"] = step + 1;
        if (!batch.commit()) return files;
    }
    for (const char* name : {"progress.db", "progress.db-wal"})
        files[name] = TestFolder::readFile(folder.file(name));
    return files;  // the store closes now in its folder, not in the files kept
}

TEST(PowerLoss, AKilledSessionsLongLogSurvivesTheNextSessionsCuts) {
    StoreValues saved;
    const test::Files killed = filesOfAKilledSession(saved);
    ASSERT_GE(killed.at("progress.db-wal").size(), kLongLog);

    TestFolder folder;
    for (const auto& [name, bytes] : killed) TestFolder::writeFile(folder.file(name), bytes);
    TestVfs& vfs = TestVfs::instance();
    ProgressStore::Options options;
    options.vfs = TestVfs::kName;
    ProgressStore::setLogSink([](const std::string&) {});
    constexpr int kSteps = 4;
    vfs.startRecording();
    {
        const auto store = ProgressStore::open(folder.file("progress.db"), options);
        for (int step = 1; step <= kSteps; ++step) {
            StoreBatch batch(*store);
            store->setInt("Coins", step * 10);
            store->setInt("PlayedLevel", step);
            if (batch.commit()) vfs.mark();
        }
    }
    vfs.stopRecording();

    const Verdict verdict = cutAtEverySync(vfs.events(), killed, [&](const std::string& path, int acked) -> std::string {
        const auto store = ProgressStore::open(path);
        if (const std::string problem = problemBesidesACutLog(*store); !problem.empty()) return problem;
        const int level = store->getInt("PlayedLevel");
        if (level < acked || store->getInt("Coins") != level * 10)
            return "Coins " + std::to_string(store->getInt("Coins")) + ", PlayedLevel " + std::to_string(level);
        int lost = 0;
        for (const auto& [key, value] : saved)
            lost += std::holds_alternative<int>(value) ? store->getInt(key) != std::get<int>(value)
                                                        : store->getString(key) != std::get<std::string>(value);
        return lost ? std::to_string(lost) + " of the killed session's " + std::to_string(saved.size()) +
                          " values lost (OldSteps " + std::to_string(store->getInt("OldSteps")) + ")"
                    : "";
    });
    ProgressStore::setLogSink(nullptr);
    std::cout << "after a kill with a long log: power cuts tried: " << verdict.cuts << ", survived: " << verdict.survived
              << "\n";
    EXPECT_EQ(verdict.survived, verdict.cuts) << verdict.firstLoss;
}

}  // namespace
}  // namespace sl
