// The player's own progress store, found by the game itself: it writes only inside its
// data folder. A link leading elsewhere, or no folder it can use, is said on the boot
// screen and the game plays from memory; nothing lands outside, nor in the folder the
// game was started from.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "ConsoleSession.h"
#include "MenuSession.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so two readings can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under a folder, with its bytes.
std::map<std::string, std::string> contentsOf(const fs::path& dir) {
    // Folders are entered too, with an empty value, so a new empty folder also makes two listings
    // differ. The iterator does not descend into linked folders by default.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        found[entry.path().string()] = entry.is_regular_file() ? readBytes(entry.path()) : "";
    return found;
}

// HOME, XDG_DATA_HOME and the current folder as the game is started with them.
class StartedFrom {
public:
    // Both variables are saved before either is changed. Without a home, HOME is unset rather than
    // left empty. A child takes its environment and current folder at the fork, so this object
    // need only live while the session is being constructed.
    StartedFrom(std::optional<std::string> home, const fs::path& cwd) {
        keep("HOME");
        keep("XDG_DATA_HOME");
        ::unsetenv("XDG_DATA_HOME");
        if (home)
            ::setenv("HOME", home->c_str(), 1);
        else
            ::unsetenv("HOME");
        savedCwd_ = fs::current_path();
        fs::current_path(cwd);
    }
    ~StartedFrom() {
        fs::current_path(savedCwd_);
        // A variable that was not set before is unset again, not left behind with an empty value.
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    void keep(const char* name) {
        const char* value = std::getenv(name);
        // Keeps "not set" apart from "set to nothing", which the destructor needs to put back the
        // same state.
        saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
    fs::path savedCwd_;
};

// A temporary tree for one test: a home, an outside folder the game must leave alone, and a folder
// to start it from. The constructor stops at .local/share, so dataDir() is only a path at first
// and a case can put a real folder or a link there. The destructor removes the whole tree,
// ignoring errors.
class Folders {
public:
    Folders() {
        std::string pattern = (fs::temp_directory_path() / "stuntline-data-folder-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(home() / ".local/share");
        fs::create_directories(outside());
        fs::create_directories(run());
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path home() const { return root_ / "home"; }
    fs::path dataDir() const { return home() / ".local/share/stuntline"; }
    fs::path outside() const { return root_ / "outside"; }
    fs::path run() const { return root_ / "run"; }

private:
    fs::path root_;
};

// One way for the data folder to be unusable. prepare lays out the folders before the game starts;
// home gives the value of HOME, or nothing to start without it.
struct Case {
    const char* name;
    std::function<void(const Folders&)> prepare;
    std::function<std::optional<std::string>(const Folders&)> home;
    const char* notice;  // words of the boot screen's notice
};

std::optional<std::string> theHome(const Folders& f) { return f.home().string(); }

// A store the game saved elsewhere, and a file a write-ahead log must not land in.
void fillOutside(const Folders& f) {
    // The 7 coins are a marker: a game that read through a link to this store would show them
    // instead of 0. The session ends when this function returns, so the store is at rest before
    // its bytes are listed.
    ConsoleSession game({"--store", (f.outside() / "progress.db").string()});
    game.ok("set store Coins 7");
    std::ofstream(f.outside() / "victim") << "not a log";
}

// The first three rows have a proper home and place a link at the store, at its write-ahead log or
// at the data folder itself. The last two leave the game no home it can use; XDG_DATA_HOME is
// unset for every row, so it offers no way out.
const Case kCases[] = {
    {"StoreIsALinkOutside",
     [](const Folders& f) {
         fillOutside(f);
         fs::create_directories(f.dataDir());
         fs::create_symlink(f.outside() / "progress.db", f.dataDir() / "progress.db");
     },
     theHome, "is a link to"},
    {"WriteAheadLogIsALinkOutside",
     [](const Folders& f) {
         fillOutside(f);
         fs::create_directories(f.dataDir());
         fs::create_symlink(f.outside() / "victim", f.dataDir() / "progress.db-wal");
     },
     theHome, "-wal is a link to"},
    {"DataFolderIsALinkOutside",
     [](const Folders& f) {
         fillOutside(f);
         fs::create_directory_symlink(f.outside(), f.dataDir());
     },
     theHome, "is a link to"},
    {"HomeUnderAFile", fillOutside, [](const Folders&) { return std::optional<std::string>("/dev/null/x"); },
     "cannot be made"},
    {"NoHomeNorXdg", fillOutside, [](const Folders&) { return std::optional<std::string>(); }, "neither"},
};

// GoogleTest picks this up to print the parameter; without it a failure would show the struct's
// raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class NoDataFolder : public ::testing::TestWithParam<Case> {};

TEST_P(NoDataFolder, TheGameSaysSoPlaysFromMemoryAndWritesNothingOutside) {
    const Case& c = GetParam();
    Folders folders;
    c.prepare(folders);
    // Taken after prepare, which itself writes to the outside folder.
    const auto outsideBefore = contentsOf(folders.outside());

    // The second start shows that nothing was kept: the first one sets Coins to 5, yet the next
    // must again read 0.
    for (int start = 0; start < 2; ++start) {
        // The optional lets the session be constructed inside the inner block, under the changed
        // environment, and live on after StartedFrom has restored the test's own.
        std::optional<ConsoleSession> game;
        {
            StartedFrom from(c.home(folders), folders.run());
            game.emplace(std::vector<std::string>{}, ConsoleSession::Display::Headless,
                         ConsoleSession::Files::PlayersOwn);
        }
        game->ok("frames 2");
        EXPECT_EQ(game->ok("get active /Canvas/StoreNotice"), "ok true");
        const std::string notice = game->ok("get text /Canvas/StoreNotice");
        EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        EXPECT_NE(notice.find("will not be saved"), std::string::npos) << notice;
        EXPECT_EQ(game->ok("get store Coins"), "ok 0") << "nothing read through it either, start " << start;
        ASSERT_TRUE(menu::reachScene(*game, "Main"));
        EXPECT_EQ(game->ok("set store Coins 5"), "ok");
        EXPECT_EQ(game->ok("get store Coins"), "ok 5") << "kept in memory while the game runs";
        // Waits for the game to exit, so whatever it writes while closing is on disk before the
        // next start and the final listings.
        EXPECT_EQ(game->finish(), 0);
    }

    // Compares paths and bytes alike, so an added, removed or altered file fails here.
    EXPECT_EQ(contentsOf(folders.outside()), outsideBefore) << "nothing written outside the data folder";
    EXPECT_TRUE(fs::is_empty(folders.run())) << "nothing moved to the folder the game was started from";
}

// The case's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NoDataFolder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The counterpart to the cases above: with a usable home there is no notice and the coins survive
// a restart.
TEST(DataFolder, TheDefaultStoreIsKeptThereAcrossStarts) {
    Folders folders;
    // The value each start should find: 0 in a store not yet made, then the 5 that the first start
    // saved.
    for (const int coins : {0, 5}) {
        std::optional<ConsoleSession> game;
        {
            StartedFrom from(folders.home().string(), folders.run());
            game.emplace(std::vector<std::string>{}, ConsoleSession::Display::Headless,
                         ConsoleSession::Files::PlayersOwn);
        }
        game->ok("frames 2");
        EXPECT_EQ(game->ok("get active /Canvas/StoreNotice"), "ok false");
        EXPECT_EQ(game->ok("get store Coins"), "ok " + std::to_string(coins));
        game->ok("set store Coins 5");
        // The first game must be gone before the second opens the same store.
        EXPECT_EQ(game->finish(), 0);
    }
    // With XDG_DATA_HOME unset the store belongs under .local/share/stuntline in HOME.
    EXPECT_TRUE(fs::is_regular_file(folders.dataDir() / "progress.db"));
    EXPECT_TRUE(fs::is_empty(folders.run()));
}

}  // namespace
