// The store's writer thread: a write never waits for the disk and reads back at once,
// later writes win, a frame's writes are one step, what the game cannot come back to
// (an interruption, a quit, the end, the system sending the app away) is waited for, a
// refused commit is told on the game's thread, and the console's `set store` answers
// once its value is on the disk.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "FrameCommits.h"
#include "TestFolder.h"
#include "TestVfs.h"
#include "automation/Console.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "store/Store.h"
#include "store/StoreBatch.h"
#include "store/StoreCommands.h"

namespace sl {
namespace {

using test::TestFolder;
using test::TestVfs;

ProgressStore::Options onTestVfs() {
    ProgressStore::Options options;
    options.vfs = TestVfs::kName;
    return options;
}

long commitsSince(size_t from) { return test::commitsSince(TestVfs::instance().events(), from); }

class StoreWriter : public ::testing::Test {
protected:
    void TearDown() override {
        TestVfs::instance().releaseSyncs();
        TestVfs::instance().setSyncDelay(std::chrono::microseconds(0));
        TestVfs::instance().clearFault();
        ProgressStore::setLogSink(nullptr);
    }

    // Reopened once the store that wrote it is gone.
    int savedInt(const std::string& key) { return ProgressStore::open(path)->getInt(key); }

    TestFolder folder;
    const std::string path = folder.file("progress.db");
    TestVfs& vfs = TestVfs::instance();
};

TEST_F(StoreWriter, AWriteNeverWaitsForTheDiskAndReadsBackAtOnce) {
    {
        const auto store = ProgressStore::open(path, onTestVfs());
        vfs.holdSyncs();
        const std::int64_t syncsBefore = vfs.syncsDone();
        store->setInt("Coins", 10);
        {
            StoreBatch win(*store);
            store->setInt("PlayedLevel", 1);
            store->setInt("Coins", store->getInt("Coins") + 30);
            store->setString("Email", "a@b.c");
        }
        store->setRecording("Ghost1", "track");
        EXPECT_EQ(vfs.syncsDone(), syncsBefore) << "every write returned while the disk held its sync";
        EXPECT_EQ(store->getInt("Coins"), 40);
        EXPECT_EQ(store->getInt("PlayedLevel"), 1);
        EXPECT_EQ(store->getString("Email"), "a@b.c");
        EXPECT_EQ(store->getRecording("Ghost1"), "track");
        EXPECT_TRUE(store->hasPendingWrites());
        EXPECT_FALSE(store->failingToSave()) << "on its way is not failing";
        vfs.releaseSyncs();
        EXPECT_TRUE(store->flush());
        EXPECT_FALSE(store->hasPendingWrites());
    }
    const auto reopened = ProgressStore::open(path);
    EXPECT_EQ(reopened->getInt("Coins"), 40);
    EXPECT_EQ(reopened->getInt("PlayedLevel"), 1);
    EXPECT_EQ(reopened->getString("Email"), "a@b.c");
    EXPECT_EQ(reopened->getRecording("Ghost1"), "track");
}

// Many steps pile up behind a slow commit; the file ends as the last of them left it.
TEST_F(StoreWriter, LaterWritesWinWhateverTheWriterTakesTogether) {
    {
        const auto store = ProgressStore::open(path, onTestVfs());
        vfs.holdSyncs();
        store->setInt("First", 1);  // the writer takes this one alone and holds its sync
        for (int i = 0; i < 200; ++i) {
            StoreBatch step(*store);
            store->setInt("Counter", i);
            if (i % 3 == 0) store->setString("Counter", "text " + std::to_string(i));
            store->setInt("Last", i);
        }
        store->setInt("Counter", 999);
        vfs.releaseSyncs();
    }  // closing waits for all of it
    EXPECT_EQ(savedInt("First"), 1);
    EXPECT_EQ(savedInt("Counter"), 999);
    EXPECT_EQ(ProgressStore::open(path)->getString("Counter"), "") << "the last write's type";
    EXPECT_EQ(savedInt("Last"), 199);
}

TEST_F(StoreWriter, AStepStillOpenIsNotSavedByAFlushInsideIt) {
    const auto store = ProgressStore::open(path, onTestVfs());
    vfs.startRecording();
    {
        StoreBatch step(*store);
        store->setInt("PlayedLevel", 2);
        EXPECT_FALSE(store->flush()) << "the open step is not on the disk";
        EXPECT_EQ(commitsSince(0), 0) << "and nothing of it was committed";
    }
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(commitsSince(0), 1);
    vfs.stopRecording();
}

// A refused commit is found on the writer's thread; the game hears of it on its own.
TEST_F(StoreWriter, ARefusedCommitIsToldOnTheThreadThatUsesTheStore) {
    std::vector<std::thread::id> logThreads;
    ProgressStore::setLogSink([&](const std::string&) { logThreads.push_back(std::this_thread::get_id()); });
    const auto store = ProgressStore::open(path, onTestVfs());
    const unsigned serial = store->problemSerial();
    vfs.failFrom(0, TestVfs::Fault::DiskFull, false);
    store->setInt("Coins", 50);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->failingToSave());
    EXPECT_NE(store->problemSerial(), serial);
    EXPECT_NE(store->problem().find("cannot be saved right now"), std::string::npos) << store->problem();
    ASSERT_FALSE(logThreads.empty());
    for (const std::thread::id id : logThreads) EXPECT_EQ(id, std::this_thread::get_id());
    vfs.clearFault();
    store->setInt("Rate", 1);
    EXPECT_TRUE(store->flush()) << "retried with the next step";
    EXPECT_FALSE(store->failingToSave());
    EXPECT_EQ(store->problem(), "");
}

// The game's frames, with the store's writes hooked up as the game does it.
class GameFrames : public StoreWriter {
protected:
    void SetUp() override {
        store = ProgressStore::open(path, onTestVfs());
        Store::use(store.get());
        commits.emplace(engine, *store);
        during = engine.phase(FramePhase::Physics).connect([this](double) {
            if (inFrame) inFrame();
        });
    }
    void TearDown() override {
        during.disconnect();
        commits.reset();
        Store::use(nullptr);
        StoreWriter::TearDown();
    }
    void frame(std::function<void()> work = {}) {
        inFrame = std::move(work);
        engine.runFrame(engine.frameSeconds());
        inFrame = {};
    }

    std::unique_ptr<ProgressStore> store;
    Engine engine{Engine::Options{"", true}};
    std::optional<FrameCommits> commits;
    std::function<void()> inFrame;
    sl::Connection during;
};

TEST_F(GameFrames, AFramesWritesAreOneCommitAtItsEnd) {
    vfs.startRecording();
    frame([&] {
        Store::setInt("PlayClick", 1);
        {
            StoreBatch win;
            Store::setInt("PlayedLevel", 3);
            Store::setInt("Coins", 30);
        }
        Store::setInt("LevelsPlayed4", 1);
        EXPECT_TRUE(store->hasPendingWrites());
        EXPECT_EQ(commitsSince(0), 0) << "nothing goes to the writer before the frame ends";
    });
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(commitsSince(0), 1) << "one commit for the frame";
    vfs.stopRecording();
}

// Each of these may be the last the game does: a phone app in the background can be
// killed at any moment. With a slow disk, only a wait has the value on it.
struct LastMoment {
    const char* name;
    std::function<void(Engine&)> inFrame;
    std::function<void(Engine&)> betweenFrames;
};

const LastMoment kLastMoments[] = {
    {"InterruptedInAFrame", [](Engine& e) { e.setInterrupted(true); }, {}},
    {"QuitInAFrame", [](Engine&) { Application::quit(); }, {}},
    {"InterruptedBetweenFrames", {}, [](Engine& e) { e.setInterrupted(true); }},
};

void PrintTo(const LastMoment& c, std::ostream* out) { *out << c.name; }

class LastMoments : public GameFrames, public ::testing::WithParamInterface<LastMoment> {};

TEST_P(LastMoments, WaitUntilEverythingIsOnTheDisk) {
    vfs.setSyncDelay(std::chrono::milliseconds(30));
    frame([&] { Store::setInt("Coins", 70); });  // on its way when the moment comes
    frame([&] {
        Store::setInt("PlayedLevel", 5);
        if (GetParam().inFrame) GetParam().inFrame(engine);
    });
    if (GetParam().betweenFrames) GetParam().betweenFrames(engine);
    EXPECT_FALSE(store->hasPendingWrites()) << "waited for";
    EXPECT_FALSE(store->failingToSave());
}

INSTANTIATE_TEST_SUITE_P(Cases, LastMoments, ::testing::ValuesIn(kLastMoments),
                         [](const ::testing::TestParamInfo<LastMoment>& info) { return info.param.name; });

// A phone's system sends the app away from its own thread, while the game's loop is held
// until it comes back, and may kill it as soon as its callback returns.
class SentAwayBySystem : public GameFrames, public ::testing::WithParamInterface<Uint32> {
protected:
    void SetUp() override {
        GameFrames::SetUp();
        ASSERT_TRUE(commits->saveWhenSuspended());
        vfs.setSyncDelay(std::chrono::milliseconds(30));
    }
    // The event as the system's thread sends it; returns once its callbacks have.
    void sendFromSystemThread() {
        SDL_Event e{};
        e.type = GetParam();
        std::thread system([&] { SDL_PushEvent(&e); });
        system.join();
    }
};

TEST_P(SentAwayBySystem, TheEventReturnsOnlyOnceTheProgressIsOnTheDisk) {
    frame([&] { Store::setInt("Coins", 70); });  // handed to the writer, its sync still slow
    sendFromSystemThread();
    EXPECT_FALSE(store->hasPendingWrites()) << "saved before the system could kill the app";
    EXPECT_FALSE(store->failingToSave());
}

TEST_P(SentAwayBySystem, AFrameRunningMeanwhileWaitsForItsOwnAtItsEnd) {
    frame([&] {
        Store::setInt("PlayedLevel", 5);
        sendFromSystemThread();
        EXPECT_TRUE(store->hasPendingWrites()) << "a step still open is not saved in part";
    });
    EXPECT_FALSE(store->hasPendingWrites());
    vfs.holdSyncs();
    frame([&] { Store::setInt("Coins", 80); });
    EXPECT_TRUE(store->hasPendingWrites()) << "later frames go back to not waiting";
}

INSTANTIATE_TEST_SUITE_P(Events, SentAwayBySystem,
                         ::testing::Values(SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_TERMINATING),
                         [](const ::testing::TestParamInfo<Uint32>& info) {
                             return info.param == SDL_APP_TERMINATING ? std::string("Terminating")
                                    : info.param == SDL_APP_WILLENTERBACKGROUND ? std::string("WillEnterBackground")
                                                                                : std::string("DidEnterBackground");
                         });

TEST_F(GameFrames, TheConsolesSetStoreAnswersOnceTheValueIsOnTheDisk) {
    std::ostringstream out;
    Console console(engine, out);
    console.install(StoreCommands::layer());
    vfs.setSyncDelay(std::chrono::milliseconds(30));
    const std::int64_t syncsBefore = vfs.syncsDone();
    console.execute("set store Coins 12");
    EXPECT_EQ(out.str(), "ok\n");
    EXPECT_GT(vfs.syncsDone(), syncsBefore) << "synced before the answer";
    EXPECT_FALSE(store->hasPendingWrites());
    vfs.failFrom(0, TestVfs::Fault::DiskFull, false);
    console.execute("set store-text Email \"a@b.c\"");
    EXPECT_NE(out.str().find("err set store-text: Your progress cannot be saved right now"), std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace sl
