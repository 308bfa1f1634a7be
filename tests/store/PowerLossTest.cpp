// Power cuts, replayed: the game's steps run once on a recording file layer, then at
// every sync and every acknowledgement in turn the files are rebuilt as a power cut
// there would leave them (unsynced writes dropped, or a random part of them kept), and
// the store must open clean, holding the progress as it was after one of the steps:
// every acknowledged step, and no half step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>

#include "GameSteps.h"
#include "TestFolder.h"
#include "TestVfs.h"

namespace sl {
namespace {

using test::GameSteps;
using test::StoreValues;
using test::TestFolder;
using test::TestVfs;

constexpr int kPartialCutsPerPoint = 3;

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

struct Verdict {
    int cuts = 0;
    int survived = 0;
    std::string firstLoss;
};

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
    const std::vector<TestVfs::Event> events = vfs.events();

    StoreValues universe;
    for (const StoreValues& state : states) universe.insert(state.begin(), state.end());
    std::mt19937 random(1234);
    Verdict verdict;
    int acked = 0;
    for (size_t at = 0; at <= events.size(); ++at) {
        // Right before a sync, right after an acknowledgement, and after everything.
        size_t cut = at;
        if (at < events.size()) {
            if (events[at].kind == TestVfs::Event::Mark)
                cut = at + 1, ++acked;
            else if (events[at].kind != TestVfs::Event::Sync)
                continue;
        }
        for (int variant = 0; variant <= kPartialCutsPerPoint; ++variant) {
            const TestFolder after;
            for (const auto& [name, bytes] : test::filesAfterPowerCut(events, cut, variant > 0, random))
                TestFolder::writeFile(after.file(name), bytes);
            const std::string path = after.file("progress.db");
            ++verdict.cuts;
            std::string loss;
            const std::string integrity = integrityOf(path);
            StoreValues found;
            if (integrity != "ok") {
                loss = "integrity_check: " + integrity;
            } else {
                const auto store = ProgressStore::open(path);
                found = test::readBack(*store, states);
                // What was acknowledged, or a later step that was on its way.
                const size_t known = acked == 0 ? 0 : played.acknowledged[size_t(acked) - 1];
                bool afterAStep = false;
                for (size_t step = known; step < states.size() && !afterAStep; ++step)
                    afterAStep = found == asRead(states[step], universe);
                if (!store->problem().empty())
                    loss = "problem at open: " + store->problem();
                else if (!afterAStep)
                    loss = "values: " + shown(found) + "\n  acknowledged: " + shown(asRead(states[known], universe));
            }
            if (loss.empty())
                ++verdict.survived;
            else if (verdict.firstLoss.empty())
                verdict.firstLoss = "cut before event " + std::to_string(cut) + " of " + std::to_string(events.size()) +
                                    (variant ? " (part of the unsynced writes kept)" : "") + ", " +
                                    std::to_string(acked) + " steps acknowledged: " + loss;
        }
    }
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

}  // namespace
}  // namespace sl
