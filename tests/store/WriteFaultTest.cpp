// A disk that fails: every call the store makes to its file layer fails in turn
// (I/O error, short write, full disk, failed sync; once, or until the disk heals).
// A write that did not reach the file is never reported saved, it is told, it keeps
// reading back, and it is saved once the disk works again: with the next write, or
// when the store closes. A failing disk at open is never taken for a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "TestFolder.h"
#include "TestVfs.h"
#include "store/StoreBatch.h"

namespace sl {
namespace {

using test::TestFolder;
using test::TestVfs;
using Fault = TestVfs::Fault;

ProgressStore::Options onTestVfs() {
    ProgressStore::Options options;
    options.vfs = TestVfs::kName;
    return options;
}

void win(ProgressStore& store, int level) {
    StoreBatch step(store);
    store.setInt("PlayedLevel", level);
    store.setInt("Coins", store.getInt("Coins") + 10);
    store.setString("Email", std::string(3000, char('a' + level % 26)));  // spills onto its own pages
}

bool anythingMovedAside(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// A store with some progress, on the test file layer.
std::unique_ptr<ProgressStore> storeWithProgress(const std::string& path) {
    auto store = ProgressStore::open(path, onTestVfs());
    win(*store, 1);
    store->flush();  // the disk is quiet from here on
    return store;
}

std::int64_t callsOf(const std::function<void()>& work) {
    TestVfs& vfs = TestVfs::instance();
    vfs.failFrom(INT64_MAX, Fault::Eio, false);
    work();
    const std::int64_t calls = vfs.calls();
    vfs.clearFault();
    return calls;
}

struct FaultCase {
    const char* name;
    Fault fault;
    bool once;
};

const FaultCase kFaults[] = {
    {"IoErrorOnce", Fault::Eio, true},           {"IoErrorUntilHealed", Fault::Eio, false},
    {"ShortWriteOnce", Fault::ShortWrite, true}, {"DiskFullUntilHealed", Fault::DiskFull, false},
    {"FailedSyncOnce", Fault::FailedSync, true}, {"FailedSyncUntilHealed", Fault::FailedSync, false},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FailingDisk : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        ProgressStore::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        TestVfs::instance().clearFault();
        ProgressStore::setLogSink(nullptr);
    }
};

TEST_P(FailingDisk, AFailedWriteIsToldKeptAndSavedOnceTheDiskWorks) {
    const FaultCase& c = GetParam();
    TestVfs& vfs = TestVfs::instance();
    std::int64_t calls = 0;
    {
        TestFolder folder;
        auto store = storeWithProgress(folder.file("progress.db"));
        calls = callsOf([&] {
            win(*store, 2);
            store.reset();
        });
    }
    ASSERT_GT(calls, 5);
    const std::int64_t injectedBefore = vfs.faultsInjected();
    int failedWrites = 0;
    // Healed before the next write, or (a passing fault) left to strike the close too.
    enum class Then { HealAndWrite, HealAndClose, Close };
    int runs = 0;
    for (std::int64_t call = 0; call <= calls; ++call) {
        for (const Then then : {Then::HealAndWrite, Then::HealAndClose, Then::Close}) {
            if (then == Then::Close && !c.once) continue;  // a disk that never heals keeps what it was not given
            SCOPED_TRACE("fault at call " + std::to_string(call) + ", then " + std::to_string(int(then)));
            ++runs;
            TestFolder folder;
            const std::string path = folder.file("progress.db");
            auto store = storeWithProgress(path);
            const unsigned serial = store->problemSerial();

            vfs.failFrom(call, c.fault, c.once);
            bool saved = false;
            {
                StoreBatch step(*store);
                store->setInt("PlayedLevel", 2);
                store->setInt("Coins", store->getInt("Coins") + 10);
                store->setString("Email", std::string(3000, 'z'));
                saved = step.commit();
            }
            bool rateSet = false;
            if (!saved) {
                ++failedWrites;
                EXPECT_TRUE(store->hasPendingWrites());
                EXPECT_NE(store->problem().find("cannot be saved right now"), std::string::npos) << store->problem();
                EXPECT_NE(store->problemSerial(), serial);
                if (!c.once) {
                    store->setInt("Rate", 1);
                    EXPECT_FALSE(store->flush()) << "still failing";
                    rateSet = true;
                }
            }
            EXPECT_EQ(store->getInt("Coins"), 20) << "read back from memory either way";
            if (then != Then::Close) vfs.clearFault();
            if (then == Then::HealAndWrite) {
                store->setInt("Rate", 1);
                EXPECT_TRUE(store->flush()) << "saved with the next write";
                rateSet = true;
                EXPECT_FALSE(store->hasPendingWrites());
                EXPECT_EQ(store->problem(), "");
            }
            store.reset();  // the rest is saved at close
            vfs.clearFault();

            const auto reopened = ProgressStore::open(path);
            EXPECT_EQ(reopened->problem(), "");
            EXPECT_EQ(reopened->getInt("PlayedLevel"), 2);
            EXPECT_EQ(reopened->getInt("Coins"), 20);
            EXPECT_EQ(reopened->getString("Email"), std::string(3000, 'z'));
            EXPECT_EQ(reopened->getInt("Rate"), rateSet ? 1 : 0);
            EXPECT_FALSE(anythingMovedAside(folder.path()));
        }
    }
    std::cout << c.name << ": " << runs << " runs, a fault from each of " << calls + 1
              << " calls on; faults injected: " << vfs.faultsInjected() - injectedBefore
              << ", writes that failed: " << failedWrites << "\n";
    EXPECT_GT(failedWrites, 0) << "the faults reached the writes";
}

TEST_P(FailingDisk, AFailingDiskAtOpenKeepsTheSavedProgress) {
    const FaultCase& c = GetParam();
    TestVfs& vfs = TestVfs::instance();
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    storeWithProgress(path).reset();
    const std::int64_t calls = callsOf([&] { ProgressStore::open(path, onTestVfs()).reset(); });
    const std::int64_t injectedBefore = vfs.faultsInjected();
    for (std::int64_t call = 0; call <= calls; ++call) {
        SCOPED_TRACE("fault at call " + std::to_string(call));
        vfs.failFrom(call, c.fault, c.once);
        {
            const auto store = ProgressStore::open(path, onTestVfs());
            const bool readBack = store->getInt("Coins") == 10;
            EXPECT_TRUE(readBack || !store->problem().empty()) << "a failure is told";
            store->setInt("Rate", 1);
        }
        vfs.clearFault();
        EXPECT_FALSE(anythingMovedAside(folder.path())) << "a failing disk is not a damaged file";
        const auto reopened = ProgressStore::open(path);
        EXPECT_EQ(reopened->problem(), "");
        EXPECT_EQ(reopened->getInt("Coins"), 10);
        EXPECT_EQ(reopened->getInt("PlayedLevel"), 1);
    }
    std::cout << c.name << " at open: a fault from each of " << calls + 1
              << " calls on; faults injected: " << vfs.faultsInjected() - injectedBefore << "\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingDisk, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A first start on a full disk: the store is still the file's, says it cannot save,
// keeps the session in memory and saves it once there is room.
TEST(FullDisk, ANewStoreKeepsTheSessionAndSavesItOnceThereIsRoom) {
    TestVfs& vfs = TestVfs::instance();
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    ProgressStore::setLogSink([](const std::string&) {});
    vfs.failFrom(0, Fault::DiskFull, false);
    {
        const auto store = ProgressStore::open(path, onTestVfs());
        EXPECT_TRUE(store->persistent());
        EXPECT_NE(store->problem().find("cannot be saved right now"), std::string::npos) << store->problem();
        win(*store, 1);
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(store->failingToSave()) << "the level's notice follows this";
        vfs.clearFault();
        store->setInt("Rate", 1);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->problem(), "");
    }
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->problem(), "");
    EXPECT_EQ(reopened->getInt("PlayedLevel"), 1);
    EXPECT_EQ(reopened->getInt("Coins"), 10);
    EXPECT_EQ(reopened->getInt("Rate"), 1);
    ProgressStore::setLogSink(nullptr);
}

}  // namespace
}  // namespace sl
