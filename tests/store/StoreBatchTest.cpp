// A game step's writes: read back at once, saved together when the outermost batch ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestFolder.h"
#include "TestVfs.h"
#include "store/Store.h"
#include "store/StoreBatch.h"

namespace sl {
namespace {

using test::TestFolder;
using test::TestVfs;

// Checks when a step's writes become readable and when they are committed, by counting commits
// among the events that TestVfs records. The count starts at an event index, so noting the number
// of events before a write singles out the commits that follow it. The last test goes through the
// static Store calls instead.
long commitsSince(size_t from) { return test::commitsSince(TestVfs::instance().events(), from); }

TEST(StoreBatch, WritesReadBackAtOnceAndReachTheFileWhenTheOutermostBatchEnds) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    ProgressStore::Options options;
    options.vfs = TestVfs::kName;
    TestVfs& vfs = TestVfs::instance();
    {
        const auto store = ProgressStore::open(path, options);
        // Recording starts after the open, so commits made while creating the file are not
        // counted.
        vfs.startRecording();
        {
            StoreBatch step(*store);
            store->setInt("PlayedLevel", 3);
            {
                StoreBatch inner(*store);
                // The missing key reads 0, so this stores 30.
                store->setInt("Coins", store->getInt("Coins") + 30);
                store->setString("Email", "a@b.c");
            }
            // The inner batch has ended, yet its writes must still wait for the outer one.
            EXPECT_EQ(store->getInt("PlayedLevel"), 3);
            EXPECT_EQ(store->getInt("Coins"), 30);
            EXPECT_EQ(commitsSince(0), 0) << "nothing is committed before the step ends";
            EXPECT_TRUE(store->hasPendingWrites());
        }
        // Waits for the step to be saved, so the count below is settled.
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(commitsSince(0), 1) << "one commit for the step";
        EXPECT_FALSE(store->hasPendingWrites());
        const size_t before = vfs.events().size();
        store->setInt("Rate", 1);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(commitsSince(before), 1) << "a write outside a batch is a step of its own";
        vfs.stopRecording();
    }
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->getInt("PlayedLevel"), 3);
    EXPECT_EQ(reopened->getInt("Coins"), 30);
    EXPECT_EQ(reopened->getString("Email"), "a@b.c");
    EXPECT_EQ(reopened->getInt("Rate"), 1);
}

TEST(StoreBatch, TheGamesBatchGoesToTheCurrentStore) {
    TestFolder folder;
    const std::string path = folder.file("progress.db");
    {
        const auto store = ProgressStore::open(path);
        Store::use(store.get());
        {
            // Without an argument the batch takes the store given to Store::use, which must
            // therefore come first.
            StoreBatch step;
            Store::setInt("Coins", 90);
            EXPECT_TRUE(store->hasPendingWrites());
            EXPECT_EQ(Store::getInt("Coins"), 90);
            // Commits before the scope ends, and the result tells whether the step was saved.
            EXPECT_TRUE(step.commit());
            EXPECT_FALSE(store->hasPendingWrites());
        }
        // Cleared while the store still exists, so the static calls are not left with a dangling
        // pointer.
        Store::use(nullptr);
    }
    EXPECT_EQ(ProgressStore::open(path)->getInt("Coins"), 90);
}

}  // namespace
}  // namespace sl
