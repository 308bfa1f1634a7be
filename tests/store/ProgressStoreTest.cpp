// What a value reads back as, in memory, on disk, and after the file is reopened.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "store/ProgressStore.h"

namespace sl {
namespace {

using test::TestFolder;
using namespace std::string_literals;

// The setting each ProgressStoreSemantics case runs in. OnDisk reads back through the store object
// that wrote, while Reopened reads through a second one opened on the same file.
enum class Where { InMemory, OnDisk, Reopened };

// Gives the suffix of the test names, so each result must be unique and made of letters, digits or
// underscores. The return after the switch covers a value outside the enumeration.
const char* nameOf(Where where) {
    switch (where) {
        case Where::InMemory: return "InMemory";
        case Where::OnDisk: return "OnDisk";
        case Where::Reopened: return "Reopened";
    }
    return "Unknown";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Where.
void PrintTo(Where where, std::ostream* os) { *os << nameOf(where); }

// Runs each case once per Where. A case writes through store, then calls settled() and reads
// through the reference it returns. A reference to the store taken before that call would dangle
// in the Reopened setting.
class ProgressStoreSemantics : public ::testing::TestWithParam<Where> {
protected:
    void SetUp() override {
        store = GetParam() == Where::InMemory ? ProgressStore::inMemory() : ProgressStore::open(path);
    }

    // Reads that follow see the store as a later run of the game would, when the
    // case asks for it.
    ProgressStore& settled() {
        if (GetParam() == Where::Reopened) {
            // Destroys the old store before the file is opened again. Assigning the new one
            // directly would have both open at once, and the read would not be that of a later
            // run.
            store.reset();
            store = ProgressStore::open(path);
            EXPECT_EQ(store->problem(), "");
        }
        return *store;
    }

    // The order of these members matters: path is initialised from folder, and store, declared
    // last, is destroyed first, before the folder it has its file in.
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    std::unique_ptr<ProgressStore> store;
};

TEST_P(ProgressStoreSemantics, MissingKeysReadZeroAndEmpty) {
    store->setInt("Present", 4);
    ProgressStore& s = settled();
    EXPECT_EQ(s.getInt("Absent"), 0);
    EXPECT_EQ(s.getString("Absent"), "");
    EXPECT_EQ(s.getInt(""), 0);
    EXPECT_EQ(s.getString(""), "");
}

TEST_P(ProgressStoreSemantics, RecordingsKeepEveryByteApartFromTheValues) {
    // The s suffix keeps all 11 bytes. Without it the string would end at the zero byte, after
    // "SL".
    const std::string bytes("SL\0GH\xff\x01 end"s);
    store->setRecording("Ghost3", bytes);
    store->setRecording("Ghost4", "first");
    store->setRecording("Ghost4", "second");
    store->setInt("Ghost3", 7);
    ProgressStore& s = settled();
    EXPECT_EQ(s.getRecording("Ghost3"), bytes);
    EXPECT_EQ(s.getRecording("Ghost4"), "second");
    EXPECT_EQ(s.getRecording("Ghost5"), "");
    EXPECT_EQ(s.getInt("Ghost3"), 7);
    // Ghost4 has a recording but no value, so reading it as text gives the default.
    EXPECT_EQ(s.getString("Ghost4"), "");
}

TEST_P(ProgressStoreSemantics, KeysAreCaseSensitive) {
    store->setInt("Coins", 5);
    store->setString("name", "lower");
    store->setString("Name", "upper");
    ProgressStore& s = settled();
    EXPECT_EQ(s.getInt("Coins"), 5);
    EXPECT_EQ(s.getInt("coins"), 0);
    EXPECT_EQ(s.getInt("COINS"), 0);
    EXPECT_EQ(s.getString("name"), "lower");
    EXPECT_EQ(s.getString("Name"), "upper");
    EXPECT_EQ(s.getString("NAME"), "");
}

// A key holds one value of one type. Writing the other type replaces the old value instead of
// standing beside it, so the old type then reads as its default.
TEST_P(ProgressStoreSemantics, TheLastWriteWinsWhateverItsType) {
    store->setInt("Overwritten", 1);
    store->setInt("Overwritten", 2);
    store->setInt("BecomesText", 7);
    store->setString("BecomesText", "seven");
    store->setString("BecomesNumber", "eight");
    store->setInt("BecomesNumber", 8);
    ProgressStore& s = settled();
    EXPECT_EQ(s.getInt("Overwritten"), 2);
    EXPECT_EQ(s.getInt("BecomesText"), 0);
    EXPECT_EQ(s.getString("BecomesText"), "seven");
    EXPECT_EQ(s.getInt("BecomesNumber"), 8);
    EXPECT_EQ(s.getString("BecomesNumber"), "");
}

// The text "12" reads as number 0, not 12, and the number 12 reads as "", not "12".
TEST_P(ProgressStoreSemantics, ReadingTheOtherTypeGivesTheDefaultWithoutConverting) {
    store->setString("DigitsText", "12");
    store->setInt("Number", 12);
    ProgressStore& s = settled();
    EXPECT_EQ(s.getInt("DigitsText"), 0);
    EXPECT_EQ(s.getString("Number"), "");
    EXPECT_EQ(s.getString("DigitsText"), "12");
    EXPECT_EQ(s.getInt("Number"), 12);
}

TEST_P(ProgressStoreSemantics, KeyFamiliesStayApart) {
    // The two families use the separate ranges 1000 to 1039 and 2000 to 2039, so a mix-up between
    // them shows as a wrong number. The bare prefixes and index 40, one past the end, must stay
    // absent.
    for (int i = 0; i < 40; ++i) {
        store->setInt("Player" + std::to_string(i), 1000 + i);
        store->setInt("LevelsPlayed" + std::to_string(i), 2000 + i);
    }
    ProgressStore& s = settled();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(s.getInt("Player" + std::to_string(i)), 1000 + i) << i;
        EXPECT_EQ(s.getInt("LevelsPlayed" + std::to_string(i)), 2000 + i) << i;
    }
    EXPECT_EQ(s.getInt("Player"), 0);
    EXPECT_EQ(s.getInt("Player40"), 0);
    EXPECT_EQ(s.getInt("LevelsPlayed"), 0);
}

TEST_P(ProgressStoreSemantics, UnusualKeysAndValuesRoundTrip) {
    // The keys "a\0b" and "a" hold 4 and 5: if keys were cut at the zero byte they would collide.
    // The same cut would make "a\0c" below find a value instead of 0. The empty key is an ordinary
    // key here and holds 7.
    const std::vector<std::pair<std::string, int>> numbers = {
        {"Min", INT_MIN}, {"Max", INT_MAX}, {"MinusOne", -1}, {"Zero", 0},
        {"x'); DROP TABLE progress; --", 3}, {"a\0b"s, 4}, {"a", 5}, {"Рекорд 🏁", 6}, {"", 7},
    };
    // Covers a zero byte inside a text, 200000 characters in one value, and bytes that are not
    // valid UTF-8, all of which must come back unchanged.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"Empty", ""}, {"WithNul", "before\0after"s}, {"Quotes", "it's \"quoted\"; --"},
        {"Unicode", "Trasse – 第一"}, {"Long", std::string(200000, 'z')}, {"NotUtf8", "\xff\xfe\x80"},
    };
    for (const auto& [key, value] : numbers) store->setInt(key, value);
    for (const auto& [key, value] : texts) store->setString(key, value);
    ProgressStore& s = settled();
    for (const auto& [key, value] : numbers) EXPECT_EQ(s.getInt(key), value) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(s.getString(key), value) << key;
    EXPECT_EQ(s.getInt("a\0c"s), 0);
}

INSTANTIATE_TEST_SUITE_P(Everywhere, ProgressStoreSemantics,
                         ::testing::Values(Where::InMemory, Where::OnDisk, Where::Reopened),
                         [](const ::testing::TestParamInfo<Where>& info) { return std::string(nameOf(info.param)); });

TEST(ProgressStore, AFileStoreIsPersistentAndAMemoryStoreIsNot) {
    TestFolder folder;
    const auto onDisk = ProgressStore::open(folder.file("progress.db"));
    EXPECT_TRUE(onDisk->persistent());
    EXPECT_EQ(onDisk->problem(), "");
    EXPECT_EQ(onDisk->path(), folder.file("progress.db"));
    const auto inMemory = ProgressStore::inMemory();
    EXPECT_FALSE(inMemory->persistent());
    EXPECT_EQ(inMemory->problem(), "");
    EXPECT_EQ(inMemory->path(), "");
}

// A store from before recordings existed has no table for them: none reads "".
TEST(ProgressStore, AStoreWithoutRecordingsReadsNone) {
    TestFolder folder;
    // The temporary store is destroyed at the end of this statement, so the value has to be in the
    // file before the next open.
    ProgressStore::open(folder.file("progress.db"))->setInt("Coins", 3);
    const auto store = ProgressStore::open(folder.file("progress.db"));
    EXPECT_EQ(store->getRecording("Ghost1"), "");
    EXPECT_EQ(store->getInt("Coins"), 3);
}

TEST(ProgressStore, NamesSQLiteWouldTakeForSomethingElseAreFiles) {
    TestFolder folder;
    const auto here = std::filesystem::current_path();
    // SQLite takes ":memory:" specially only when that is the whole name, so the names must be
    // relative and the working directory has to move. It is shared by the whole process and is put
    // back at the end.
    std::filesystem::current_path(folder.path());
    for (const std::string name : {":memory:", "file:progress.db?mode=memory"}) {
        ProgressStore::open(name)->setInt("Saved", 1);
        // The first store is already gone, so a database kept in memory would read 0 here.
        EXPECT_EQ(ProgressStore::open(name)->getInt("Saved"), 1) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(name))) << name;
    }
    std::filesystem::current_path(here);
}

// Writes beyond a tiny file-size limit fail the way a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // store can handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges. The limit holds for every file the process writes, so
        // keep the scope of this object short.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit goes before the handler comes back, so a write in between cannot raise the
        // signal with its default action.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(ProgressStore, AFailedWriteIsLoggedToldKeptAndSavedWithTheNextWrite) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    std::vector<std::string> logLines;
    // The sink refers to the local logLines, so it must be dropped before the test returns.
    ProgressStore::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    {
        auto store = ProgressStore::open(path);
        store->setInt("Before", 1);
        // 1 << 20 is 1048576 bytes, sixteen times the 65536 byte limit set below, so this value
        // cannot fit.
        const std::string big(1 << 20, 'b');
        const unsigned serialBefore = store->problemSerial();
        {
            FileSizeLimit limit(64 * 1024);
            store->setString("Big", big);
            EXPECT_FALSE(store->flush()) << "a failed write is not reported saved";
        }
        // An assertion that stops the test, since logLines[0] is read next.
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("\"Big\""), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
        EXPECT_EQ(store->getString("Big"), big);
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->hasPendingWrites());
        EXPECT_NE(store->problem().find("cannot be saved right now"), std::string::npos) << store->problem();
        EXPECT_NE(store->problemSerial(), serialBefore) << "a notice can follow";

        // Big is not set again. This write to another key, made after the limit is lifted, must
        // carry it to the file, as the read after reopening confirms.
        store->setInt("After", 2);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(logLines.size(), 1u) << "the store recovers once space is back";
        EXPECT_FALSE(store->hasPendingWrites());
        EXPECT_EQ(store->problem(), "");
    }
    ProgressStore::setLogSink(nullptr);
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->problem(), "");
    EXPECT_EQ(reopened->getInt("Before"), 1);
    EXPECT_EQ(reopened->getInt("After"), 2);
    EXPECT_EQ(reopened->getString("Big"), std::string(1 << 20, 'b')) << "saved again with the next write";
}

TEST(ProgressStore, ADiskFullAtOpenIsToldAndWritesResumeOnceThereIsRoom) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    ProgressStore::open(path)->setInt("Coins", 30);
    std::vector<std::string> logLines;
    ProgressStore::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    {
        // Declared outside the limited scope so that the same store lives on after the limit is
        // lifted.
        std::unique_ptr<ProgressStore> store;
        {
            // With a limit of 0 bytes no regular file can be written at all, not even within its
            // present size, while reading still works.
            FileSizeLimit noRoom(0);
            store = ProgressStore::open(path);
            EXPECT_EQ(store->getInt("Coins"), 30) << "what was saved still reads";
            EXPECT_NE(store->problem().find("cannot be saved right now"), std::string::npos) << store->problem();
            EXPECT_TRUE(store->persistent());
            store->setInt("Coins", 40);
            EXPECT_EQ(store->getInt("Coins"), 40) << "held in memory";
            EXPECT_FALSE(store->flush());
        }
        // The problem shown to the player must also appear in the log, word for word.
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), store->problem()), logLines.end());
        const auto saveFailures = std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.find("could not save \"Coins\"") != std::string::npos;
        });
        EXPECT_EQ(saveFailures, 1);
        // No flush follows, so destroying the store at the end of the scope has to save the 50
        // that is read back below.
        store->setInt("Coins", 50);
    }
    ProgressStore::setLogSink(nullptr);
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->problem(), "");
    EXPECT_EQ(reopened->getInt("Coins"), 50);
}

}  // namespace
}  // namespace sl
