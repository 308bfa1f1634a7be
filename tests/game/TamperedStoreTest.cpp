// The game started on a progress store it cannot use as it is (damaged, in use by
// another copy, read-only, on a full disk), and on stored values no menu or level
// ever writes: it always starts, tells the player what happened, keeps the file as
// it was found, and plays on.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>

#include "Catalogue.h"
#include "LevelSession.h"
#include "MenuSession.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOrdinaryUser = 65534;
constexpr int kLevels = catalogue::kLevelCount;
constexpr int kVehicles = catalogue::kVehicleCount;
constexpr int kPages = catalogue::kLevelPages;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(size_t count) {
    std::mt19937 random(11);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = char(random());
    return bytes;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The event-log lines that hold these words.
std::vector<std::string> logLinesWith(const std::vector<std::string>& events, const std::string& words) {
    std::vector<std::string> found;
    for (const std::string& line : events)
        if (line.rfind("event log ", 0) == 0 && line.find(words) != std::string::npos) found.push_back(line);
    return found;
}

// A folder holding the store under test, removed afterwards whatever was done to it.
class StoreFolder {
public:
    StoreFolder() {
        std::string pattern = (fs::temp_directory_path() / "stuntline-tampered-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + pattern);
        path_ = pattern;
        chmod(path_.c_str(), 0755);
    }
    ~StoreFolder() {
        chmod(path_.c_str(), 0755);
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }
    std::string store() const { return path_ + "/progress.db"; }
    // The files the game moved aside.
    std::vector<std::string> kept() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path_))
            if (entry.path().filename().string().rfind("progress.db.damaged-", 0) == 0) found.push_back(entry.path());
        return found;
    }

private:
    std::string path_;
};

// A store the game itself saved, holding a balance and enough progress to span pages.
void saveRealProgress(const std::string& store) {
    ConsoleSession game({"--store", store});
    game.ok("set store Coins 9");
    for (int i = 0; i < 60; ++i) game.ok("set store-text Filler" + std::to_string(i) + " " + quoted(std::string(900, 'f')));
}

// Root ignores file modes: the game is then started as an ordinary user, who owns
// the store as a player would, so only the mode under test stops its writes.
void giveToPlayer(const StoreFolder& folder) {
    if (geteuid() != 0) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        if (lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) throw std::runtime_error("chown failed");
    if (chown(folder.path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) throw std::runtime_error("chown failed");
}

// How the game is started on the store.
enum class Start {
    Plain,
    AsPlayer,        // an ordinary user, even when the tests run as root
    NoRoom,          // no file may grow: a disk full from the start
    RoomForOneWrite, // the disk fills right after the store opens
    BesideAnotherCopy,
};

// What is left of the file the game found.
enum class Kept {
    MovedAside,  // beside it, byte for byte, and a new store took its place
    Untouched,   // where it was, byte for byte
    InUse,       // where it was, in use (a full disk may still take a checkpoint)
};

struct TamperCase {
    const char* name;
    std::function<void(const StoreFolder&)> prepare;
    Start start;
    const char* notice;  // words of the boot screen's notice, also in the log; "": none
    Kept kept;
    int coinsShown;      // the balance the game reads at the menu
    int coinsNextStart;  // after it wrote 5, at the next plain start
};

const TamperCase kTamperCases[] = {
    {"Garbage", [](const StoreFolder& f) { writeBytes(f.store(), randomBytes(6000)); }, Start::Plain,
     "could not be read", Kept::MovedAside, 0, 5},
    {"Truncated",
     [](const StoreFolder& f) {
         saveRealProgress(f.store());
         fs::resize_file(f.store(), fs::file_size(f.store()) / 2);
     },
     Start::Plain, "could not be read", Kept::MovedAside, 0, 5},
    {"InUseByAnotherCopy", [](const StoreFolder& f) { saveRealProgress(f.store()); }, Start::BesideAnotherCopy,
     "in use by another program", Kept::InUse, 0, 9},  // the other copy writes its steps into it
    {"ReadOnlyFile",
     [](const StoreFolder& f) {
         saveRealProgress(f.store());
         giveToPlayer(f);
         chmod(f.store().c_str(), 0444);
     },
     Start::AsPlayer, "cannot be saved to", Kept::Untouched, 9, 9},
    {"ReadOnlyFolder",
     [](const StoreFolder& f) {
         saveRealProgress(f.store());
         giveToPlayer(f);
         chmod(f.path().c_str(), 0555);
     },
     Start::AsPlayer, "cannot be saved to", Kept::Untouched, 9, 9},
    {"DiskFullFromTheStart", [](const StoreFolder& f) { saveRealProgress(f.store()); }, Start::NoRoom,
     "cannot be saved right now", Kept::InUse, 9, 9},
    {"NewStoreOnAFullDisk", [](const StoreFolder&) {}, Start::NoRoom, "cannot be saved right now", Kept::InUse, 0, 0},
    {"DiskFillsDuringPlay", [](const StoreFolder& f) { saveRealProgress(f.store()); }, Start::RoomForOneWrite, "",
     Kept::InUse, 9, 9},
};

void PrintTo(const TamperCase& c, std::ostream* out) { *out << c.name; }

// Started with these conditions in force; a child process keeps them, this one not.
class StartConditions {
public:
    explicit StartConditions(Start start) {
        if (start == Start::AsPlayer && geteuid() == 0) {
            if (seteuid(kOrdinaryUser) != 0) throw std::runtime_error("cannot act as an ordinary user");
            switched_ = true;
            // A build in a private folder (mktemp -d) is closed to that user.
            programReachable_ = faccessat(AT_FDCWD, STUNTLINE_BINARY, X_OK, AT_EACCESS) == 0;
        }
        if (start == Start::NoRoom || start == Start::RoomForOneWrite) {
            // Past one write-ahead frame (a page and its header) of the store, nothing grows.
            limit(start == Start::NoRoom ? 0 : 6000);
        }
    }
    bool programReachable() const { return programReachable_; }

    ~StartConditions() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &previous_);
            signal(SIGXFSZ, previousHandler_);
        }
        if (switched_ && seteuid(0) != 0) std::abort();
    }

private:
    void limit(rlim_t bytes) {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored in the child
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        limited_ = true;
    }

    bool switched_ = false;
    bool programReachable_ = true;
    bool limited_ = false;
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

class TamperedStore : public ::testing::TestWithParam<TamperCase> {};

TEST_P(TamperedStore, TheGameStartsSaysWhatHappenedAndKeepsTheFile) {
    const TamperCase& c = GetParam();
    StoreFolder folder;
    c.prepare(folder);
    const std::string before = readBytes(folder.store());

    std::optional<ConsoleSession> otherCopy;
    if (c.start == Start::BesideAnotherCopy) {
        otherCopy.emplace(std::vector<std::string>{"--store", folder.store()});
        otherCopy->ok("frames 1");  // it holds the store from here on
    }
    std::optional<ConsoleSession> game;
    {
        StartConditions conditions(c.start);
        if (!conditions.programReachable())
            GTEST_SKIP() << "an ordinary user cannot reach " << STUNTLINE_BINARY
                         << " (a folder on its path is closed to others): build where others may read";
        game.emplace(std::vector<std::string>{"--store", folder.store()});
    }

    // The boot screen.
    game->ok("frames 2");
    const std::string notice = game->ok("get text /Canvas/StoreNotice");
    if (*c.notice) {
        EXPECT_EQ(game->ok("get active /Canvas/StoreNotice"), "ok true");
        EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        EXPECT_EQ(countOf(game->allEvents(), "event log " + notice.substr(3)), 1) << "the log says it too: " << notice;
    } else {
        EXPECT_EQ(game->ok("get active /Canvas/StoreNotice"), "ok false") << notice;
    }

    // The menu, a write, and the value it holds for the rest of the run.
    ASSERT_TRUE(menu::reachScene(*game, "Main"));
    EXPECT_EQ(game->ok("get store Coins"), "ok " + std::to_string(c.coinsShown));
    const ConsoleReply written = game->send("set store Coins 5");
    const bool diskFull = c.start == Start::NoRoom || c.start == Start::RoomForOneWrite;
    if (diskFull)
        EXPECT_TRUE(written.final.starts_with("err set store: Your progress cannot be saved right now"))
            << written.final;
    else
        EXPECT_EQ(written.final, "ok");
    EXPECT_EQ(logLinesWith(written.events, "could not save \\\"Coins\\\"").size(), diskFull ? 1u : 0u)
        << "a write that fails is reported";
    EXPECT_EQ(game->ok("get store Coins"), "ok 5");
    game->ok("frames 1");
    EXPECT_EQ(game->ok("get active /Canvas/StoreNotice/Notice"), diskFull ? "ok true" : "ok false")
        << "the menu says so at once";
    if (diskFull) {
        EXPECT_NE(game->ok("get text /Canvas/StoreNotice/Notice").find("cannot be saved right now"), std::string::npos);
    }
    game->ok("press /Canvas/MainPanel/PlayBtn");
    game->ok("press /Canvas/CarPanel/SelectBtn");
    EXPECT_EQ(game->ok("get active /Canvas/LevelPanel"), "ok true");
    if (diskFull) {
        // In a level too, and for a text as for a number.
        EXPECT_TRUE(
            game->send("set store-text Email \"a@b.c\"").final.starts_with("err set store-text: Your progress"));
        game->ok("set scene GamePlay");
        game->ok("frames 2");
        EXPECT_EQ(game->ok("get active /Canvas/StoreNotice/Notice"), "ok true");
    }
    EXPECT_EQ(game->finish(), 0);

    // The file it found.
    const std::vector<std::string> kept = folder.kept();
    switch (c.kept) {
    case Kept::MovedAside:
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), before) << "kept byte for byte";
        EXPECT_NE(notice.find(fs::path(kept[0]).filename().string()), std::string::npos) << "named: " << notice;
        break;
    case Kept::Untouched:
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(readBytes(folder.store()), before) << "left byte for byte";
        break;
    case Kept::InUse:
        EXPECT_TRUE(kept.empty());
        break;
    }
    if (otherCopy) {
        EXPECT_EQ(otherCopy->finish(), 0);
    }

    ConsoleSession nextStart({"--store", folder.store()});
    EXPECT_EQ(nextStart.ok("get store Coins"), "ok " + std::to_string(c.coinsNextStart));
    nextStart.ok("frames 2");
    EXPECT_EQ(nextStart.ok("get active /Canvas/StoreNotice"), "ok false") << "a usable store again";
}

INSTANTIATE_TEST_SUITE_P(Cases, TamperedStore, ::testing::ValuesIn(kTamperCases),
                         [](const ::testing::TestParamInfo<TamperCase>& info) { return info.param.name; });

// Values no menu or level writes, written into the store by hand. Each is read as
// the nearest valid value; a fresh store holds 0 coins and no level played.
struct OutOfRangeCase {
    const char* key;
    int value;
    int mapPage;       // the level map's page, from 0
    int levelShown;    // the level the level scene plays
    int vehicleShown;  // the vehicle it places
};

const OutOfRangeCase kOutOfRangeCases[] = {
    {"OpenedLevel", 0, 0, 1, 0},          {"OpenedLevel", -3, 0, 1, 0},      {"OpenedLevel", 999, 0, kLevels, 0},
    {"Player", 42, 0, 1, kVehicles - 1},  {"Player", -1, 0, 1, 0},           {"PlayedLevel", -1, 0, 1, 0},
    {"PlayedLevel", 10000, kPages - 1, 1, 0}, {"Coins", -50, 0, 1, 0},
};

void PrintTo(const OutOfRangeCase& c, std::ostream* out) { *out << c.key << " " << c.value; }

class OutOfRangeValue : public ::testing::TestWithParam<OutOfRangeCase> {};

// The keys the menu rewrites on its way to a level are set after it did.
bool setBeforeTheLevel(const std::string& key) { return key == "OpenedLevel" || key == "Player"; }

TEST_P(OutOfRangeValue, EveryScenePlaysOnAndTheLogNamesTheFault) {
    const OutOfRangeCase& c = GetParam();
    const std::string value = std::to_string(c.value);
    ConsoleSession game;
    if (!setBeforeTheLevel(c.key)) game.ok(std::string("set store ") + c.key + " " + value);

    // Boot, the menu, its showroom and level map.
    ASSERT_TRUE(menu::reachScene(game, "Main"));
    game.ok("press /Canvas/MainPanel/PlayBtn");
    game.ok("frames 30");
    game.ok("press /Canvas/CarPanel/SelectBtn");
    game.ok("frames 30");
    EXPECT_EQ(game.ok("get active /Canvas/LevelPanel"), "ok true");
    for (int k = 0; k < kPages; ++k)
        EXPECT_EQ(game.ok("get active " + menu::page(k)), k == c.mapPage ? "ok true" : "ok false") << "page " << k;
    EXPECT_EQ(game.ok("get text /Canvas/TopBar/Coins"), "ok \"0\"");

    // The level scene, on level 1 and vehicle 0 unless the case says otherwise.
    game.ok("set store OpenedLevel 1");
    game.ok("set store Player 0");
    if (setBeforeTheLevel(c.key)) game.ok(std::string("set store ") + c.key + " " + value);
    game.ok("set scene GamePlay");
    game.ok("frames 120");
    EXPECT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
    EXPECT_EQ(game.ok("get LevelLoading.openedLevel"), "ok " + std::to_string(c.levelShown - 1));
    EXPECT_EQ(game.ok("get active /Levels/Level" + std::to_string(c.levelShown)), "ok true");
    EXPECT_EQ(game.ok("get LevelLoading.player"), "ok /Vehicles/Car" + std::to_string(c.vehicleShown));
    EXPECT_FALSE(logLinesWith(game.allEvents(), "Stored " + std::string(c.key) + " " + value).empty())
        << "the log names the key and the value";
    EXPECT_EQ(game.ok("get store " + std::string(c.key)), "ok " + value) << "the store keeps what it holds";
    // The level plays on: pause, restart and the way home.
    game.ok("call GamePlay.pause");
    EXPECT_EQ(game.ok("get active /Canvas/PausePanel"), "ok true");
    game.ok("call GamePlay.restart");
    game.ok("frames 30");
    EXPECT_EQ(game.ok("get scene"), "ok \"GamePlay\"");
    game.ok("call GamePlay.main");
    EXPECT_TRUE(menu::reachScene(game, "Main"));
    EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfRangeValue, ::testing::ValuesIn(kOutOfRangeCases),
                         [](const ::testing::TestParamInfo<OutOfRangeCase>& info) {
                             const int v = info.param.value;
                             return std::string(info.param.key) + (v < 0 ? "Minus" : "") + std::to_string(std::abs(v));
                         });

}  // namespace
