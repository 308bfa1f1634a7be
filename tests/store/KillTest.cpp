// A writer process killed at random moments never loses a write it reported done,
// and always leaves a store that opens cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Emulation.h"
#include "TestFolder.h"
#include "store/ProgressStore.h"

extern char** environ;

namespace sl {
namespace {

using test::TestFolder;

// CI runs a short loop; scripts/soak-store.sh sets STORE_KILLS for the long one.
constexpr int kDefaultKills = 300;
constexpr int kMaxDelayMicros = 30000;
// Every run's writes are checked again this often (and after the last kill), so a
// write lost by a later kill is still caught; the newest run is checked every time.
constexpr int kFullCheckEvery = 100;
constexpr int kRunStride = 100000;  // each run numbers its keys from run * stride
// Keeps every key number within an int: with 32 bits this is 21474 - 1 = 21473 runs, whose numbers
// stay below 2147300000.
constexpr int kMostKills = INT_MAX / kRunStride - 1;

struct Writer {
    pid_t pid = -1;
    int output = -1;  // read end of its stdout
};

Writer startWriter(const std::string& path, int first) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the writer; only the copy made on its stdout stays
    // open there.
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // argv needs writable characters, so the texts are kept in local strings that last until the
    // spawn has returned.
    std::string program = STORE_WRITER_PATH, file = path, firstText = std::to_string(first);
    char* argv[] = {program.data(), file.data(), firstText.data(), nullptr};
    Writer writer;
    if (posix_spawn(&writer.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) writer.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // As long as this process held a write end too, readToEnd would never reach the end of the
    // pipe.
    close(fds[1]);
    writer.output = fds[0];
    return writer;
}

// Also closes the descriptor, so each one can be read only once.
std::string readToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// The numbers on complete lines; a line cut short by the kill does not count.
std::vector<int> reportedNumbers(const std::string& output) {
    // The output "7\n8\n9" gives 7 and 8: without its newline, the 9 could be the beginning of 95.
    std::vector<int> numbers;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        numbers.push_back(std::stoi(output.substr(start, end - start)));
    return numbers;
}

// Checked on the file exactly as the kill left it: no checkpoint, no -shm file.
std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Without the create flag an absent file is an error, not a new empty database that would pass
    // the check.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Closing the last connection would otherwise copy the write-ahead log into the main file
        // and delete it, and the store would no longer open what the kill left behind.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* check = nullptr;
        // Set before the first access, this lets SQLite read a database in WAL mode without shared
        // memory.
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        const int rc = sqlite3_step(check);
        // The first row says ok or describes the first problem found. The text is copied into
        // verdict before finalize releases it.
        verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : sqlite3_errmsg(db);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

struct CompletedRun {
    int first;
    int last;  // last reported number; first - 1 when none was reported
};

int killsWanted() {
    const char* text = std::getenv("STORE_KILLS");
    const int kills = text ? std::atoi(text) : kDefaultKills;
    // Zero, negative and unreadable values fall back to the default; larger ones are capped so
    // that the key numbers fit.
    return kills > 0 ? std::min(kills, kMostKills) : kDefaultKills;
}

void expectReportedWrites(const ProgressStore& store, const CompletedRun& run) {
    for (int i = run.first; i <= run.last; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_EQ(store.getInt("k" + number), i) << "write " << i << " was reported done";
        // A text is expected with every fourth number. The stride is a multiple of 4, so each
        // run's first number has one.
        if (i % 4 == 0) {
            ASSERT_EQ(store.getString("s" + number), "text " + number);
        }
    }
}

void expectAllReportedWrites(const ProgressStore& store, const std::vector<CompletedRun>& runs, bool everyRun) {
    // The caller must have added a run before this, because size() - 1 would wrap around on an
    // empty list.
    for (size_t r = everyRun ? 0 : runs.size() - 1; r < runs.size(); ++r) {
        expectReportedWrites(store, runs[r]);
        // A failed ASSERT leaves only the helper it stands in, so the failure has to be asked for
        // here and again in the test.
        if (::testing::Test::HasFatalFailure()) return;
    }
    const CompletedRun& latest = runs.back();
    if (latest.last >= latest.first) {
        const int last = store.getInt("last");
        // The kill can fall between a save and its report, so one more write than reported is
        // allowed: after 300041, the store may say 300041 or 300042.
        EXPECT_TRUE(last == latest.last || last == latest.last + 1) << last << " after " << latest.last;
    }
}

TEST(KillTest, KilledWritersLoseNoReportedWriteAndLeaveAStoreThatOpens) {
    SKIP_WHEN_EMULATED("an emulated writer takes longer to start than the longest kill delay, so "
                       "no kill would land during a write");
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicros);
    std::vector<CompletedRun> runs;
    int killsDuringWrites = 0;
    int writesReported = 0;

    const int kills = killsWanted();
    for (int round = 0; round < kills; ++round) {
        const int first = round * kRunStride;
        const Writer writer = startWriter(path, first);
        ASSERT_GT(writer.pid, 0) << "cannot start " << STORE_WRITER_PATH;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(writer.pid, SIGKILL);
        int status = 0;
        // Once this returns the writer is gone, and its file locks with it, so the checks below
        // have the file to themselves.
        waitpid(writer.pid, &status, 0);
        // Output already written stays in the pipe after the writer's death, so it can be read
        // now.
        const std::vector<int> reported = reportedNumbers(readToEnd(writer.output));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
        ASSERT_LT(reported.size(), size_t(kRunStride)) << "a run wrote into the next run's numbers";
        // The numbers must follow each other without a gap, so their count gives the last one: 42
        // lines from 300000 end at 300041.
        for (size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], first + static_cast<int>(i));
        runs.push_back({first, first + static_cast<int>(reported.size()) - 1});
        killsDuringWrites += reported.empty() ? 0 : 1;
        writesReported += static_cast<int>(reported.size());

        // Checked before the store opens the file, since opening may recover it and change it. An
        // early kill may leave no file yet.
        if (std::filesystem::exists(path)) {
            ASSERT_EQ(integrityOf(path), "ok") << "after kill " << round;
        }
        const auto store = ProgressStore::open(path);
        ASSERT_EQ(store->problem(), "") << "after kill " << round;
        ASSERT_TRUE(store->persistent());
        const bool lastRound = round + 1 == kills;
        // With the default 300 kills, all runs are checked after kills 100, 200 and 300.
        expectAllReportedWrites(*store, runs, lastRound || (round + 1) % kFullCheckEvery == 0);
        if (HasFatalFailure()) return;
    }
    // If each kill came before the first report, the rounds above would have had no reported write
    // to check.
    EXPECT_GT(killsDuringWrites, 0) << "no kill landed after the writer had started writing";
    std::printf("kills %d, kills during writes %d, writes reported %d\n", kills, killsDuringWrites, writesReported);
    RecordProperty("kills", kills);
    RecordProperty("kills_during_writes", killsDuringWrites);
    RecordProperty("writes_reported", writesReported);
}

}  // namespace
}  // namespace sl
