// The file's own layout: a store of the first version opens with every value and is
// brought up to date, one from a newer version is read and never written, and a
// changed byte anywhere in a store either changes nothing or is found.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>

#include "RawSql.h"
#include "TestFolder.h"
#include "TestVfs.h"
#include "store/ProgressStore.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// Builds store files through raw SQL, a faulty file layer or flipped bytes, opens them with
// ProgressStore, and compares the values read, the text of problem() and what is left on the disk.
// The fixture drops log lines while a test runs, and passes a null sink afterwards so that the
// quiet one does not outlive it. Stores mostly live in inner scopes or loop bodies, because raw
// SQL, byte comparisons and the next open must see the file after the earlier store has closed it.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        ProgressStore::setLogSink([](const std::string&) {});
    }
    void TearDown() override { ProgressStore::setLogSink(nullptr); }
};

using test::runSql;
using test::sqlValue;

// Finds the files set aside as damaged by the ".damaged-" in their names. One whose last extension
// is ".db-wal" is skipped, so that a log is not taken for a database. The directory's order is
// unspecified, so callers can rely on the first entry only when a single file was kept.
std::vector<std::string> keptAside(const std::string& folder) {
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
            entry.path().extension() != ".db-wal")
            kept.push_back(entry.path());
    return kept;
}

using QuietLayout = QuietLog;

TEST_F(QuietLayout, AFirstVersionStoreOpensWithEveryValueAndIsBroughtUpToDate) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    // This table has no checksum column, and the file carries no application id. The two hex bytes
    // are one UTF-8 letter; the escape ends at the "y", which is no hex digit.
    runSql(path,
           "PRAGMA journal_mode=WAL; PRAGMA user_version=1;"
           "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
           "INSERT INTO progress VALUES ('Coins', 2147483647), ('Low', -2147483648), ('PlayedLevel', 7),"
           "('Email', 'pl\xC3\xA4yer@example.com'), ('Empty', ''), ('Zero', 0);");
    // Both ends of the int range are here, so a conversion that narrows or changes the sign on the
    // way would show.
    const std::map<std::string, int> numbers = {{"Coins", INT_MAX}, {"Low", INT_MIN}, {"PlayedLevel", 7}, {"Zero", 0}};
    // The first pass reads the old layout and upgrades it; the second reads what the upgrade
    // wrote, so a value spoiled by the upgrade itself is caught too.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as found" : "reopened");
        const auto store = ProgressStore::open(path);
        EXPECT_EQ(store->problem(), "");
        EXPECT_TRUE(store->persistent());
        for (const auto& [key, value] : numbers) EXPECT_EQ(store->getInt(key), value) << key;
        EXPECT_EQ(store->getString("Email"), "pl\xC3\xA4yer@example.com");
        EXPECT_EQ(store->getString("Empty"), "");
    }
    EXPECT_TRUE(keptAside(folder.path()).empty());
    EXPECT_EQ(sqlValue(path, "PRAGMA user_version"), "3");
    // SQLite reports 0 for a file that was never given an id, so anything else means the upgrade
    // set one.
    EXPECT_NE(sqlValue(path, "PRAGMA application_id"), "0");
    // Old rows must gain checksums as well, not only rows written later; naming the column also
    // proves that it was added.
    EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM progress WHERE checksum IS NULL"), "0");
}

TEST_F(QuietLayout, AFirstVersionStoreOnAFullDiskIsBroughtUpToDateWithTheFirstWriteThatFits) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    runSql(path,
           "PRAGMA journal_mode=WAL; PRAGMA user_version=1;"
           "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
           "INSERT INTO progress VALUES ('Coins', 40), ('Email', 'a@b.c');");
    test::TestVfs& disk = test::TestVfs::instance();
    ProgressStore::Options options;
    options.vfs = test::TestVfs::kName;
    {
        // The fault is set before the open, so the upgrade at opening meets the full disk too. The
        // old values must still be readable.
        disk.failFrom(0, test::TestVfs::Fault::DiskFull, false);
        const auto store = ProgressStore::open(path, options);
        EXPECT_EQ(store->getInt("Coins"), 40);
        EXPECT_NE(store->problem().find("cannot be saved right now"), std::string::npos) << store->problem();
        store->setInt("Coins", 45);
        // The failed flush must not drop the 45. It stays readable in the store and reaches the
        // disk with the next flush that works, as the reopened store shows.
        EXPECT_FALSE(store->flush());
        disk.clearFault();
        store->setInt("Rate", 1);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->problem(), "");
    }
    EXPECT_EQ(sqlValue(path, "PRAGMA user_version"), "3");
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->problem(), "");
    EXPECT_EQ(reopened->getInt("Coins"), 45);
    EXPECT_EQ(reopened->getString("Email"), "a@b.c");
    EXPECT_EQ(reopened->getInt("Rate"), 1);
}

TEST_F(QuietLayout, AStoreFromANewerVersionIsReadButNeverWritten) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    {
        const auto store = ProgressStore::open(path);
        store->setInt("Coins", 120);
        store->setString("Email", "a@b.c");
    }
    // One version above the 3 this store writes, with a column it does not know, so reading must
    // cope with both.
    runSql(path, "PRAGMA user_version=4; ALTER TABLE progress ADD COLUMN since INTEGER");
    // Taken after the raw SQL and before the open, so any byte the store writes shows as a
    // difference.
    const std::string before = TestFolder::readFile(path);
    {
        const auto store = ProgressStore::open(path);
        EXPECT_NE(store->problem().find("newer version"), std::string::npos) << store->problem();
        EXPECT_NE(store->problem().find("will not be saved"), std::string::npos) << store->problem();
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("Coins"), 120);
        EXPECT_EQ(store->getString("Email"), "a@b.c");
        store->setInt("Coins", 5);
        EXPECT_TRUE(store->flush()) << "a run from memory, as the player was told";
        EXPECT_EQ(store->getInt("Coins"), 5);
    }
    EXPECT_EQ(TestFolder::readFile(path), before) << "byte for byte";
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_TRUE(keptAside(folder.path()).empty());
    // The 5 lived only in memory; a new open reads the 120 still in the file.
    EXPECT_EQ(ProgressStore::open(path)->getInt("Coins"), 120);
}

// A store as the game leaves it: counters, flags, the balance, texts over several pages.
std::map<std::string, std::variant<int, std::string>> writeGameStore(const std::string& path) {
    std::map<std::string, std::variant<int, std::string>> values;
    const auto store = ProgressStore::open(path);
    // Runs from -7 (i = 0) to 140 (i = 49), so negative numbers and zero-crossing counters are
    // covered.
    for (int i = 0; i < 50; ++i) values["LevelsPlayed" + std::to_string(i)] = i * 3 - 7;
    for (int v = 0; v < 10; ++v) values["Player" + std::to_string(v)] = v % 2;
    values["Coins"] = 12345;
    values["Email"] = std::string("player@example.com");
    for (int i = 0; i < 8; ++i) values["Note" + std::to_string(i)] = std::string(500, char('a' + i));
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value))
            store->setInt(key, *number);
        else
            store->setString(key, std::get<std::string>(value));
    }
    // The store closes as this function returns, so the caller can read the finished file.
    return values;
}

TEST_F(QuietLayout, AChangedByteAnywhereChangesNothingOrIsFound) {
    TestFolder original;
    const std::string source = original.file("progress.db");
    const auto values = writeGameStore(source);
    const std::string bytes = TestFolder::readFile(source);
    // Only the main file is copied below. With a log left beside it, some values could be missing
    // from the copy, and every result would mean nothing.
    ASSERT_FALSE(fs::exists(source + "-wal"));
    // A fixed seed, and plain remainders instead of a library distribution, give the same flips on
    // each run and platform, so a failing position can be found again.
    std::mt19937 random(20261224);
    constexpr int kFlips = 400;
    int detected = 0, harmless = 0;
    for (int flip = 0; flip < kFlips; ++flip) {
        std::string changed = bytes;
        const size_t at = random() % changed.size();
        // The mask is 1 to 255, never 0, so the byte really changes: 0x41 with mask 1 becomes
        // 0x40.
        changed[at] = char(changed[at] ^ (1 + random() % 255));
        TestFolder folder;
        const std::string path = folder.file("progress.db");
        TestFolder::writeFile(path, changed);
        const auto store = ProgressStore::open(path);
        bool same = true;
        for (const auto& [key, value] : values) {
            if (const int* number = std::get_if<int>(&value))
                same = same && store->getInt(key) == *number;
            else
                same = same && store->getString(key) == std::get<std::string>(value);
        }
        // A reported problem counts as found whatever the values read, since the player was told.
        if (!store->problem().empty()) {
            ++detected;
            const auto kept = keptAside(folder.path());
            // A problem can be reported with no file set aside; then there is no copy to compare.
            if (!kept.empty()) {
                EXPECT_EQ(TestFolder::readFile(kept[0]), changed) << "kept byte for byte, flip at " << at;
            }
        } else {
            EXPECT_TRUE(same) << "byte " << at << " changed a value without a word";
            harmless += same;
        }
    }
    std::cout << "byte flips tried: " << kFlips << ", detected: " << detected << ", harmless: " << harmless << "\n";
    // A flip that changes a value silently adds to neither count, so one such flip leaves the sum
    // at 399.
    EXPECT_EQ(detected + harmless, kFlips);
}

// A ghost recording is checked as every value is: a damaged one is not played back
// and the player is told, and the rest of the progress stands.
TEST_F(QuietLayout, ADamagedRecordingIsNotPlayedBackAndTheRestIsKept) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    {
        const auto store = ProgressStore::open(path);
        store->setRecording("Ghost1", std::string(3000, 'g'));
        store->setRecording("Ghost2", std::string(3000, 'h'));
        store->setInt("Coins", 9);
    }
    // Same length as before and the checksum column untouched, so neither the size nor a missing
    // checksum gives the damage away.
    runSql(path, "UPDATE recordings SET data = CAST(zeroblob(3000) AS BLOB) WHERE name = 'Ghost1'");
    {
        const auto store = ProgressStore::open(path);
        EXPECT_EQ(store->getRecording("Ghost1"), "");
        EXPECT_EQ(store->getRecording("Ghost2"), std::string(3000, 'h'));
        EXPECT_EQ(store->getInt("Coins"), 9);
        EXPECT_TRUE(store->persistent());
        EXPECT_NE(store->problem().find("recording is damaged (\"Ghost1\")"), std::string::npos) << store->problem();
        store->setRecording("Ghost1", std::string(3000, 'k'));  // played again: recorded anew
    }
    const auto reopened = ProgressStore::open(path);
    // Recording the ghost again replaces the damaged row, so the notice must not come back.
    EXPECT_EQ(reopened->problem(), "");
    EXPECT_EQ(reopened->getRecording("Ghost1"), std::string(3000, 'k'));
}

// Recordings saved before they carried checksums are read, and saved again with them.
TEST_F(QuietLayout, AVersion2StoresRecordingsGetTheirChecksums) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    // In this layout progress has checksums but recordings has no such column, so a recording
    // without one must not be taken for damaged.
    runSql(path,
           "PRAGMA journal_mode=WAL; PRAGMA application_id=1397510227; PRAGMA user_version=2;"
           "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value, checksum INTEGER) WITHOUT ROWID;"
           "CREATE TABLE recordings (name TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL) WITHOUT ROWID;"
           "INSERT INTO recordings VALUES ('Ghost1', X'0102');");
    {
        const auto store = ProgressStore::open(path);
        EXPECT_EQ(store->problem(), "");
        EXPECT_EQ(store->getRecording("Ghost1"), "\x01\x02");
    }
    EXPECT_EQ(sqlValue(path, "PRAGMA user_version"), "3");
    EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM recordings WHERE checksum IS NOT NULL"), "1");
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->problem(), "");
    EXPECT_EQ(reopened->getRecording("Ghost1"), "\x01\x02");
}

}  // namespace
}  // namespace sl
