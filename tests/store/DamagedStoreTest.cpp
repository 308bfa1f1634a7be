// Files the store cannot use: the game keeps running, the player is told, and the
// file is kept exactly as it was found.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <chrono>
#include <sys/wait.h>
#include <vector>

#include "RawSql.h"
#include "TestFolder.h"
#include "store/ProgressStore.h"
#include "store/StoreBatch.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// Root ignores file permissions; a read-only folder only stops an ordinary user.
class ActingAsOrdinaryUser {
public:
    // Changes the id only when it is wanted, the process runs as root and the switch succeeds;
    // otherwise switched_ stays false and the destructor does nothing. Only the effective id
    // changes, which is why root can be taken back later.
    explicit ActingAsOrdinaryUser(bool wanted) : switched_(wanted && geteuid() == 0 && seteuid(65534) == 0) {}
    ~ActingAsOrdinaryUser() {
        // A destructor cannot report failure, and going on would run the remaining tests with the
        // wrong rights, so the process stops here.
        if (switched_ && seteuid(0) != 0) std::abort();
    }

private:
    bool switched_;
};

// The generator starts from the same seed on each call, so the bytes repeat from run to run, and
// randomBytes(4096) equals the first half of randomBytes(8192).
std::string randomBytes(size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A store of about 400 KiB, all of it in the main file once closed.
void writeRealStore(const std::string& path) {
    auto store = ProgressStore::open(path);
    // Declared after the store, so it is destroyed first, while the store it refers to is still
    // there.
    StoreBatch all(*store);
    // The letter follows the index: Entry1 is 1000 times 'b', Entry7 is 'h', and Entry27 is 'b'
    // again. The check on Entry1 in the test below depends on this.
    for (int i = 0; i < 400; ++i) store->setString("Entry" + std::to_string(i), std::string(1000, 'a' + i % 26));
}

// Entries can still be listed and opened, but not created, renamed or removed. The test gives the
// folder mode 0755 again after the open.
void makeReadOnly(const std::string& folder) { chmod(folder.c_str(), 0555); }

using test::runSql;

// The store is closed before the SQL runs, so nothing else holds the file. The statements bypass
// ProgressStore: changing a value or key this way leaves the checksum column as it was.
void editRealStore(const std::string& path, const std::string& statements) {
    writeRealStore(path);
    runSql(path, statements);
}

// The layout the first version of the store wrote, with what that version could hold.
constexpr const char* kVersion1 =
    "PRAGMA journal_mode=WAL; PRAGMA user_version=1;"
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// NewStore: no problem, and progress is saved. MovedAside: the old bytes are kept under another
// name and a new file takes their place. LeftInPlace: the store runs without saving, and what was
// found stays where it is.
enum class Expect { NewStore, MovedAside, LeftInPlace };

struct DamageCase {
    // Also used as the googletest case name, so it must be unique and made of letters and digits.
    const char* name;
    // Runs after the saves folder is made and before the test records what is in it, so what it
    // writes counts as found.
    std::function<void(const std::string& folder, const std::string& path)> prepare;
    Expect expect;
    const char* problemWords;  // what problem() must say
    // Applies to the open alone; prepare still runs with the test's own rights and can set up
    // files the store then cannot write.
    bool asOrdinaryUser = false;
    bool savedProgressShown = false;  // read from a file that cannot be written
};

const DamageCase kCases[] = {
    {"ZeroLengthFile", [](auto&, auto& path) { TestFolder::writeFile(path, ""); }, Expect::NewStore, ""},
    {"GarbageBytes", [](auto&, auto& path) { TestFolder::writeFile(path, randomBytes(8192)); }, Expect::MovedAside,
     "file is not a database"},
    {"ShortTextFile", [](auto&, auto& path) { TestFolder::writeFile(path, "coins=12\n"); }, Expect::MovedAside,
     "could not be read"},
    {"GarbageWithCompanions",
     [](auto&, auto& path) {
         TestFolder::writeFile(path, randomBytes(4096));
         // The companions have to move along with the main file: this case expects three kept
         // files, each with its own bytes.
         TestFolder::writeFile(path + "-wal", "wal bytes");
         TestFolder::writeFile(path + "-shm", "shm bytes");
     },
     Expect::MovedAside, "file is not a database"},
    {"TruncatedDatabase",
     [](auto&, auto& path) {
         writeRealStore(path);
         // The first half still begins with a valid SQLite header, so the file passes for a
         // database whose later pages are missing.
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     Expect::MovedAside, "file is damaged"},
    {"TruncatedHeader",
     [](auto&, auto& path) {
         writeRealStore(path);
         // Shorter than the 100-byte SQLite header, so not even that can be read whole.
         fs::resize_file(path, 50);
     },
     Expect::MovedAside, "could not be read"},
    {"OverwrittenPage",
     [](auto&, auto& path) {
         writeRealStore(path);
         std::string bytes = TestFolder::readFile(path);
         // Overwrites bytes 12288 to 16383, the fourth page at 4096 bytes a page. The length stays
         // the same and the header is intact, so neither gives the damage away.
         bytes.replace(3 * 4096, 4096, randomBytes(4096));
         TestFolder::writeFile(path, bytes);
     },
     Expect::MovedAside, "file is damaged"},
    {"OneByteFile", [](auto&, auto& path) { TestFolder::writeFile(path, "x"); }, Expect::MovedAside,
     "file is not a database"},
    {"ChangedValue",
     [](auto&, auto& path) { editRealStore(path, "UPDATE progress SET value = 'c' WHERE key = 'Entry7'"); },
     Expect::MovedAside, "a saved value is damaged"},
    {"ChangedKey",
     [](auto&, auto& path) { editRealStore(path, "UPDATE progress SET key = 'Coins' WHERE key = 'Entry7'"); },
     Expect::MovedAside, "a saved value is damaged"},
    {"MissingChecksum", [](auto&, auto& path) { editRealStore(path, "UPDATE progress SET checksum = NULL"); },
     Expect::MovedAside, "a saved value is damaged"},
    {"BlobKeyBesideTheRealOne",
     [](auto&, auto& path) { editRealStore(path, "INSERT INTO progress VALUES (CAST('Coins' AS BLOB), 500, 0)"); },
     Expect::MovedAside, "a saved value is damaged"},
    {"RealNumberValue", [](auto&, auto& path) { editRealStore(path, "INSERT INTO progress VALUES ('Coins', 1.5, 0)"); },
     Expect::MovedAside, "a saved value is damaged"},
    {"ExtraNotNullColumn",
     [](auto&, auto& path) { editRealStore(path, "ALTER TABLE progress ADD COLUMN owner TEXT NOT NULL DEFAULT 'x'"); },
     Expect::MovedAside, "its layout is not one this game knows"},
    {"ExtraTable", [](auto&, auto& path) { editRealStore(path, "CREATE TABLE notes (text)"); }, Expect::MovedAside,
     "its layout is not one this game knows"},
    {"TriggerAdded",
     [](auto&, auto& path) {
         // The saved rows are still correct here, but the next update would empty the table, so
         // checking values alone would not be enough.
         editRealStore(path, "CREATE TRIGGER t AFTER UPDATE ON progress BEGIN DELETE FROM progress; END");
     },
     Expect::MovedAside, "its layout is not one this game knows"},
    {"AnotherProgramsDatabase", [](auto&, auto& path) { runSql(path, "PRAGMA application_id=42; CREATE TABLE t (x)"); },
     Expect::MovedAside, "it belongs to another program"},
    {"ForeignApplicationId", [](auto&, auto& path) { editRealStore(path, "PRAGMA application_id=7"); },
     Expect::MovedAside, "it belongs to another program"},
    {"UnknownTablesWithoutId", [](auto&, auto& path) { runSql(path, "CREATE TABLE settings (name, value)"); },
     Expect::MovedAside, "its layout is not one this game knows"},
    {"OlderVersionNumberOnTodaysLayout", [](auto&, auto& path) { editRealStore(path, "PRAGMA user_version=1"); },
     Expect::MovedAside, "its layout is not one this game knows"},
    {"Version1WithOutOfRangeValue",
     [](auto&, auto& path) {
         // The value is 2^32, one more than 32 bits can hold; cut down to 32 bits it would read as
         // 0 coins.
         runSql(path, std::string(kVersion1) + "INSERT INTO progress VALUES ('Coins', 4294967296)");
     },
     Expect::MovedAside, "a saved value is damaged"},
    {"FolderInPlaceOfFile",
     [](auto&, auto& path) {
         fs::create_directory(path);
         TestFolder::writeFile(path + "/inside", "kept");
     },
     Expect::LeftInPlace, "it is a folder, not a file"},
    {"PipeInPlaceOfFile", [](auto&, auto& path) { mkfifo(path.c_str(), 0600); }, Expect::LeftInPlace,
     "it is a pipe, not a file"},
    {"PipeInPlaceOfTheLog",
     [](auto&, auto& path) {
         writeRealStore(path);
         mkfifo((path + "-wal").c_str(), 0600);
     },
     Expect::LeftInPlace, "progress.db-wal is a pipe, not a file"},
    {"LinkToADevice", [](auto&, auto& path) { fs::create_symlink("/dev/null", path); }, Expect::LeftInPlace,
     "it is a device, not a file"},
    {"ReadOnlyFolderWithStore",
     [](auto& folder, auto& path) {
         writeRealStore(path);
         // Must come after the store is written, since creating files needs a writable folder.
         makeReadOnly(folder);
     },
     Expect::LeftInPlace, "cannot be written", true, true},
    {"ReadOnlyFile",
     [](auto&, auto& path) {
         writeRealStore(path);
         chmod(path.c_str(), 0444);
     },
     Expect::LeftInPlace, "the file cannot be written", true, true},
    {"ReadOnlyFolderWithoutStore", [](auto& folder, auto&) { makeReadOnly(folder); }, Expect::LeftInPlace,
     "cannot be written", true},
    {"GarbageInReadOnlyFolder",
     [](auto& folder, auto& path) {
         // The file is unusable and cannot be renamed either, because a rename needs write access
         // to the folder.
         TestFolder::writeFile(path, randomBytes(8192));
         makeReadOnly(folder);
     },
     Expect::LeftInPlace, "could not be moved aside", true},
};

// Found by googletest through the argument's namespace; a failing case is then shown by its name
// rather than as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedStore : public ::testing::TestWithParam<DamageCase> {
protected:
    // The test's sink refers to its local logLines, so it must not stay installed once the test is
    // over.
    void TearDown() override { ProgressStore::setLogSink(nullptr); }

    // Files beside the store that it moved aside.
    std::vector<std::string> keptFiles() const {
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(saves))
            if (entry.path().filename().string().starts_with("progress.db.damaged-")) kept.push_back(entry.path());
        return kept;
    }

    // The order matters: saves is built from folder and path from saves, and members are
    // initialised in the order they are declared.
    TestFolder folder;
    const std::string saves = folder.file("saves");
    const std::string path = saves + "/progress.db";
};

TEST_P(DamagedStore, TheGameRunsOnAndThePlayerIsTold) {
    const DamageCase& c = GetParam();
    fs::create_directory(saves);
    c.prepare(saves, path);
    const std::string before = TestFolder::readFile(path);
    const auto namesHere = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(saves)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> namesBefore = namesHere();
    std::map<std::string, std::string> companionsBefore;
    // Records only regular files, so a pipe standing in for the log is not read or counted as a
    // companion.
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::is_regular_file(path + suffix)) companionsBefore[suffix] = TestFolder::readFile(path + suffix);
    std::vector<std::string> logLines;
    // Installed before the open, so that lines logged while opening are caught as well.
    ProgressStore::setLogSink([&](const std::string& line) { logLines.push_back(line); });

    std::unique_ptr<ProgressStore> store;
    {
        // The scope ends right after the open, so the process has its own rights back for the
        // chmod and the checks.
        ActingAsOrdinaryUser user(c.asOrdinaryUser);
        store = ProgressStore::open(path);
    }
    chmod(saves.c_str(), 0755);

    store->setInt("PlayedAfter", 1);
    EXPECT_EQ(store->getInt("PlayedAfter"), 1);
    EXPECT_EQ(store->getString("Entry1"), c.savedProgressShown ? std::string(1000, 'b') : "") << "saved progress";
    EXPECT_NE(store->problem().find(c.problemWords), std::string::npos) << store->problem();
    if (!store->problem().empty()) {
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), store->problem()), logLines.end()) << "logged too";
    }

    switch (c.expect) {
    case Expect::NewStore:
        EXPECT_EQ(store->problem(), "");
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(keptFiles().empty());
        break;
    case Expect::MovedAside: {
        EXPECT_TRUE(store->persistent());
        const auto kept = keptFiles();
        // One main file plus its companions: 1 for a lone damaged file, 3 when both -wal and -shm
        // were there.
        ASSERT_EQ(kept.size(), 1 + companionsBefore.size());
        // Directory order is not fixed, but the companions' names are the main name plus a suffix,
        // and a prefix sorts before longer names, so the smallest is the main file.
        const std::string keptMain = *std::min_element(kept.begin(), kept.end());
        EXPECT_EQ(TestFolder::readFile(keptMain), before) << "kept byte for byte";
        for (const auto& [suffix, bytes] : companionsBefore) EXPECT_EQ(TestFolder::readFile(keptMain + suffix), bytes);
        EXPECT_NE(store->problem().find("kept as " + keptMain), std::string::npos) << store->problem();
        // The first store must let go of the file, or the open below would find it in use and run
        // from memory.
        store.reset();
        EXPECT_EQ(ProgressStore::open(path)->getInt("PlayedAfter"), 1) << "the new file keeps new progress";
        break;
    }
    case Expect::LeftInPlace:
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(keptFiles().empty());
        if (fs::is_directory(path))
            EXPECT_EQ(TestFolder::readFile(path + "/inside"), "kept");
        else
            EXPECT_EQ(TestFolder::readFile(path), before) << "left untouched";
        // By now the folder is writable again, so a stray file from the writes above would show up
        // here.
        EXPECT_EQ(namesHere(), namesBefore) << "no file was created or removed beside it";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(LockedStore, ASecondOpenRunsFromMemoryAndLeavesTheFirstAlone) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    ProgressStore::setLogSink([](const std::string&) {});
    // The temporary store closes at the end of this statement, leaving a file that holds Earlier =
    // 1 for the opens below.
    ProgressStore::open(path)->setInt("Earlier", 1);
    auto first = ProgressStore::open(path);  // holds the file from the start, before any write

    const auto second = ProgressStore::open(path);
    EXPECT_FALSE(second->persistent());
    EXPECT_NE(second->problem().find("in use by another program"), std::string::npos) << second->problem();
    second->setInt("Second", 2);
    EXPECT_EQ(second->getInt("Second"), 2);
    // The file does hold 1, so a 0 shows that the second store started empty.
    EXPECT_EQ(second->getInt("Earlier"), 0) << "nothing was read from a file in use";

    first->setInt("First", 1);
    first.reset();
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->problem(), "");
    EXPECT_EQ(reopened->getInt("First"), 1);
    EXPECT_EQ(reopened->getInt("Second"), 0);
    ProgressStore::setLogSink(nullptr);
}

// Two copies of the game started at the same moment: each may hold a read lock the
// other's write lock waits for. Exactly one gets the file; the other gets it once the
// first is gone (here after a moment), and never do both run from memory.
TEST(LockedStore, TwoCopiesStartedTogetherBothGetTheFileInTurn) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    ProgressStore::setLogSink([](const std::string&) {});
    ProgressStore::open(path)->setInt("Earlier", 1);
    constexpr int kTrials = 10;
    int bothSaved = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        // A starting gate: the copies block reading the pipe and are released together when its
        // last write end closes.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t copies[2];
        for (pid_t& copy : copies) {
            copy = fork();
            if (copy == 0) {
                char go;
                // Each copy must close its inherited write end, or the pipe would stay open and
                // its own read would wait forever. That read then returns 0, end of file, which
                // counts as the signal to go.
                close(ready[1]);
                if (read(ready[0], &go, 1) < 0) _exit(2);  // all start at the close below
                const auto store = ProgressStore::open(path);
                const bool saved = store->persistent() && store->getInt("Earlier") == 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a game's first frames
                // Ends the copy without running destructors, so it neither removes the shared test
                // folder nor goes on into the rest of the test program. The end of the process
                // releases the file.
                _exit(saved ? 0 : 1);
            }
        }
        close(ready[0]);
        close(ready[1]);
        int saved = 0;
        for (const pid_t copy : copies) {
            int status = 0;
            waitpid(copy, &status, 0);
            saved += WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        // A trial counts only when both copies exited with 0, having opened the file for saving
        // and read Earlier from it.
        bothSaved += saved == 2;
    }
    EXPECT_EQ(bothSaved, kTrials);
    ProgressStore::setLogSink(nullptr);
}

}  // namespace
}  // namespace sl
