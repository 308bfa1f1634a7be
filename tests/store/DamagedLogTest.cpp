// A log left by a killed session, damaged at rest: recovery drops a damaged frame and
// everything after it as if the write had been torn, so the store must see that
// recovery stopped short, keep the log byte for byte and tell the player, and never
// lose silently what the log held. A step the store acknowledged is in the main file
// already, so the log's damage costs it nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "TestFolder.h"
#include "store/ProgressStore.h"
#include "store/StoreBatch.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

constexpr int kSteps = 6;
constexpr const char* kLogNotice = "its log is damaged or was cut short";

// The files a session leaves when it is killed after kSteps steps, each acknowledged.
struct Killed {
    std::string file, log;
};

Killed killedAfterSteps(const ProgressStore::Options& options) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    const auto store = ProgressStore::open(path, options);
    for (int step = 1; step <= kSteps; ++step) {
        StoreBatch batch(*store);
        store->setInt("PlayedLevel", step);
        store->setInt("Coins", step * 10);
        store->setString("Ghost" + std::to_string(step), std::string(3000, char('a' + step)));
        if (!batch.commit()) return {};
    }
    return {TestFolder::readFile(path), TestFolder::readFile(path + "-wal")};
}

std::string keptLogIn(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("progress.db-wal.damaged-"))
            return TestFolder::readFile(entry.path().string());
    return "(none kept)";
}

struct Opened {
    bool told = false;
    bool allSaved = false;  // every acknowledged step reads back
    bool keptAsFound = false;
};

Opened openWithLog(const Killed& killed, const std::string& log) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    TestFolder::writeFile(path, killed.file);
    TestFolder::writeFile(path + "-wal", log);
    Opened opened;
    {
        const auto store = ProgressStore::open(path);
        opened.told = store->problem().find(kLogNotice) != std::string::npos;
        opened.allSaved = store->getInt("PlayedLevel") == kSteps && store->getInt("Coins") == kSteps * 10 &&
                          store->getString("Ghost" + std::to_string(kSteps)) == std::string(3000, char('a' + kSteps));
        store->setInt("Coins", 1);  // the game goes on writing: the log is emptied
    }
    opened.keptAsFound = keptLogIn(folder.path()) == log;
    return opened;
}

// A log written the way a build that left steps in the log did (or as a kill between
// a commit and its copy into the file leaves it).
ProgressStore::Options stepsLeftInTheLog() {
    ProgressStore::Options options;
    options.checkpointEveryStep = false;
    return options;
}

struct LogDamage {
    const char* name;
    std::string (*damage)(std::string log);
};

std::string flipped(std::string log, size_t at) {
    log[at] = char(log[at] ^ 0x10);
    return log;
}

const LogDamage kDamages[] = {
    {"HeaderByte", [](std::string log) { return flipped(log, 9); }},
    {"FirstFramesPage", [](std::string log) { return flipped(log, 32 + 24 + 100); }},
    {"MiddleFramesSalt", [](std::string log) { return flipped(log, 32 + (log.size() - 32) / (24 + 4096) / 2 * (24 + 4096) + 9); }},
    {"LastByte", [](std::string log) { return flipped(log, log.size() - 1); }},
};

void PrintTo(const LogDamage& c, std::ostream* out) { *out << c.name; }

class DamagedLog : public ::testing::TestWithParam<LogDamage> {
protected:
    void SetUp() override { ProgressStore::setLogSink([](const std::string&) {}); }
    void TearDown() override { ProgressStore::setLogSink(nullptr); }
};

TEST_P(DamagedLog, IsKeptAsFoundAndTheNoticeSaysSo) {
    const Killed killed = killedAfterSteps(stepsLeftInTheLog());
    ASSERT_GT(killed.log.size(), 32u + kSteps * (24 + 4096)) << "the steps are in the log";
    const std::string damaged = GetParam().damage(killed.log);
    const Opened opened = openWithLog(killed, damaged);
    EXPECT_TRUE(opened.told);
    EXPECT_TRUE(opened.keptAsFound) << "the log is kept byte for byte after the store wrote and closed";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedLog, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<LogDamage>& info) { return info.param.name; });

// A killed process leaves its last commit unfinished: its frames whole so far, the
// last one perhaps cut short, no commit frame. That is no damage (nothing in it was
// saved), and the player is not alarmed by a kill.
TEST_F(DamagedLog, AnUndamagedOrUnfinishedLogIsTakenInWithoutANotice) {
    const Killed killed = killedAfterSteps(stepsLeftInTheLog());
    const Opened whole = openWithLog(killed, killed.log);
    EXPECT_FALSE(whole.told);
    EXPECT_TRUE(whole.allSaved);
    const std::string unfinished = killed.log + std::string(24 + 1000, '\x5a');
    const Opened cut = openWithLog(killed, unfinished);
    EXPECT_FALSE(cut.told);
    EXPECT_TRUE(cut.allSaved);
}

// Every stride-th byte of the log flipped in turn (STORE_LOG_FLIP_STRIDE=1 in the
// soak script: every byte): each is told and kept, or loses nothing.
TEST_F(DamagedLog, NoFlipLosesProgressSilently) {
    const Killed killed = killedAfterSteps(stepsLeftInTheLog());
    const char* stride = std::getenv("STORE_LOG_FLIP_STRIDE");
    const size_t step = stride ? std::max(1, std::atoi(stride)) : 997;
    int tried = 0, told = 0, silent = 0;
    for (size_t at = 0; at < killed.log.size(); at += step) {
        const Opened opened = openWithLog(killed, flipped(killed.log, at));
        ++tried;
        told += opened.told && opened.keptAsFound;
        if (!opened.told && !opened.allSaved) {
            ++silent;
            ADD_FAILURE() << "a flip at byte " << at << " lost progress without a word";
        }
    }
    std::cout << "log flips tried: " << tried << ", detected and kept: " << told << ", silent losses: " << silent
              << "\n";
}

// As the store writes by default: after each acknowledged step the log is empty, so a
// kill leaves nothing there for damage to take.
TEST_F(DamagedLog, AnAcknowledgedStepIsInTheMainFile) {
    const Killed killed = killedAfterSteps({});
    EXPECT_EQ(killed.log.size(), 0u);
    const Opened opened = openWithLog(killed, killed.log);
    EXPECT_FALSE(opened.told);
    EXPECT_TRUE(opened.allSaved);
}

}  // namespace
}  // namespace sl
