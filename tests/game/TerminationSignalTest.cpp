// The game ended by a termination signal (a phone's system, a closing terminal, a
// harness) in each of its modes: it waits for the store's writer and exits cleanly,
// with the progress saved.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleSession.h"

namespace {

namespace fs = std::filesystem;

int storedCoins(const std::string& path) {
    sqlite3* db = nullptr;
    int coins = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = 'Coins'", -1, &select, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW)
            coins = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
    return coins;
}

int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

struct SignalCase {
    const char* name;
    int signal;
};

const SignalCase kSignals[] = {{"Term", SIGTERM}, {"Interrupt", SIGINT}, {"HangUp", SIGHUP}};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class TerminationSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignal, TheConsoleGameSavesAndExitsCleanly) {
    ConsoleSession game;
    game.ok("frames 2");
    game.ok("set store Coins 7");
    ASSERT_EQ(kill(game.pid(), GetParam().signal), 0);
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(storedCoins(game.dataDir() + "/progress.db"), 7);
}

// Real time, no window: the game's own frames until the signal.
TEST_P(TerminationSignal, TheHeadlessGameExitsCleanly) {
    ConsoleSession folders;  // only for a fresh data folder
    const std::string dataDir = folders.dataDir() + "/headless";
    fs::create_directory(dataDir);
    const std::string store = dataDir + "/progress.db";
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> args = {STUNTLINE_BINARY, "--headless", "--store", store, "--data-dir", dataDir};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Running once the store is open (its first frames follow at once).
    for (int wait = 0; wait < 200 && !fs::exists(store); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(exitStatus(status), 0);
    EXPECT_EQ(folders.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::ValuesIn(kSignals),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

}  // namespace
