/*
 * Checks where Paths puts the user data, the cache and single data files, and when it gives an
 * empty string instead of a folder. The answer depends on the environment, the working directory,
 * the app's folder name and an optional given folder, so the fixture sets these up around each
 * test and restores the environment and directory afterwards. Tests for unusable data folders read
 * the reason from userDataDirProblem() and count the logged errors; an unusable cache must stay
 * silent. Links, file types and permissions are made for real in the temp folder.
 */
#include "core/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "LogCapture.h"
#include "TempDir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Gives only the permission bits, or -1 if the path cannot be examined, which equals no real mode.
// stat follows links, so for a link this is the mode of its target.
int modeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return info.st_mode & 0777;
}

// Runs each test inside a temp folder with its own XDG_DATA_HOME and HOME.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the move into the temp folder. From there a relative path, or a file
        // wrongly written to the current folder, lands where the test can see it and where it is
        // cleaned up.
        savedCwd_ = fs::current_path();
        fs::current_path(dir.path());
        save("XDG_DATA_HOME", savedXdg_);
        save("HOME", savedHome_);
        save("XDG_CACHE_HOME", savedCache_);
        Paths::setUserDataDir("");
        Paths::setFolderName("stuntline");
    }
    void TearDown() override {
        Paths::setUserDataDir("");
        Paths::setFolderName("");
        restore("XDG_DATA_HOME", savedXdg_);
        restore("HOME", savedHome_);
        restore("XDG_CACHE_HOME", savedCache_);
        // The working directory moves back before dir is destroyed, so the process is not left in
        // a folder that is gone.
        fs::current_path(savedCwd_);
    }

    // Copies the text, because the pointer from getenv may not survive a later setenv. A variable
    // that is not set leaves the optional empty, which restore needs to tell unset from set but
    // empty.
    static void save(const char* name, std::optional<std::string>& into) {
        if (const char* value = std::getenv(name)) into = value;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    test::TempDir dir;
    test::LogCapture log;

private:
    fs::path savedCwd_;
    std::optional<std::string> savedXdg_, savedHome_, savedCache_;
};

TEST_F(PathsTest, UsesXdgDataHomeAndCreatesMissingFoldersPrivate) {
    const std::string xdg = dir.file("xdg/data");
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ::setenv("HOME", dir.file("home").c_str(), 1);

    EXPECT_EQ(Paths::userDataDir(), xdg + "/stuntline");
    EXPECT_TRUE(fs::is_directory(xdg + "/stuntline"));
    // The mode is compared exactly: the owner has full access, group and others have none.
    EXPECT_EQ(modeOf(xdg + "/stuntline"), 0700);
    EXPECT_EQ(log.size(), 0u) << log.all();
}

TEST_F(PathsTest, RelativeOrMissingXdgDataHomeFallsBackToHome) {
    const std::string home = dir.file("home");
    ::setenv("HOME", home.c_str(), 1);
    for (const char* xdg : {"relative/data", ""}) {
        ::setenv("XDG_DATA_HOME", xdg, 1);
        // Asks for the default folder again in each round, so that the second value is not judged
        // by the answer to the first.
        Paths::setUserDataDir("");
        EXPECT_EQ(Paths::userDataDir(), home + "/.local/share/stuntline") << "XDG_DATA_HOME=" << xdg;
    }
    EXPECT_EQ(modeOf(home + "/.local/share/stuntline"), 0700);
}

// The cache is not the player's: --data-dir does not move it, and having none is only slower.
TEST_F(PathsTest, TheCacheFolderFollowsXdgCacheHomeThenHomeAndIsQuietWithoutOne) {
    const std::string home = dir.file("home");
    ::setenv("HOME", home.c_str(), 1);
    Paths::setUserDataDir(dir.file("given"));
    struct Case {
        const char* xdgCache;
        std::string expected;
    };
    const std::string xdg = dir.file("xdg/cache");
    for (const Case& c : {Case{xdg.c_str(), xdg + "/stuntline/shaders"}, Case{"relative/cache", home + "/.cache/stuntline/shaders"},
                          Case{"", home + "/.cache/stuntline/shaders"}}) {
        ::setenv("XDG_CACHE_HOME", c.xdgCache, 1);
        // Only the environment changes between these rounds, with no call to reset Paths, so
        // cacheFolder has to read the variable each time.
        EXPECT_EQ(Paths::cacheFolder("shaders"), c.expected) << "XDG_CACHE_HOME=" << c.xdgCache;
        EXPECT_EQ(modeOf(c.expected), 0700);
    }

    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(Paths::cacheFolder("shaders"), "");
    ::setenv("HOME", home.c_str(), 1);
    Paths::setFolderName("");
    EXPECT_EQ(Paths::cacheFolder("shaders"), "") << "no app name, no folder";
    // A regular file cannot hold a folder, so creation fails here whatever the user's rights, even
    // for root.
    std::ofstream(dir.file("blocked")).put('x');  // a file where the folder would go
    ::setenv("XDG_CACHE_HOME", dir.file("blocked").c_str(), 1);
    Paths::setFolderName("stuntline");
    EXPECT_EQ(Paths::cacheFolder("shaders"), "");
    EXPECT_EQ(log.size(), 0u) << log.all();
}

TEST_F(PathsTest, TheAppNamesItsFolderAndWithoutAUsableNameHasNoDefaultOne) {
    ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    Paths::setFolderName("othergame");
    EXPECT_EQ(Paths::userDataDir(), dir.file("xdg/othergame"));

    // As path parts, ".." would lead out of the data folder and "a/b" would make a nested one, so
    // neither is taken as a name.
    for (const char* name : {"", "..", "a/b"}) {
        Paths::setFolderName(name);
        log.clear();
        EXPECT_EQ(Paths::userDataDir(), "") << name;
        EXPECT_NE(Paths::userDataDirProblem().find("no usable name"), std::string::npos) << Paths::userDataDirProblem();
        EXPECT_EQ(log.at(LogLevel::Error).size(), 1u) << name;
    }
    EXPECT_FALSE(fs::exists(dir.file("xdg/a"))) << "a name is never a path";

    // The folder name is still "a/b" from the last round of the loop, so this also shows that an
    // unusable name does not matter here.
    Paths::setUserDataDir(dir.file("given"));  // a --data-dir needs no name
    EXPECT_EQ(Paths::userDataDir(), dir.file("given"));
}

TEST_F(PathsTest, OverrideWinsAndIsMadeAbsolute) {
    ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    // The path is relative to the temp folder, where SetUp moved the process, and the result has
    // lost its trailing slash.
    Paths::setUserDataDir("given/data/");
    EXPECT_EQ(Paths::userDataDir(), dir.file("given/data"));
    EXPECT_TRUE(fs::is_directory(dir.file("given/data")));

    fs::current_path("/");
    EXPECT_EQ(Paths::userDataDir(), dir.file("given/data")) << "a later chdir must not move it";
}

// No folder elsewhere either: a start from another place would not find what was kept there.
TEST_F(PathsTest, NoUsableFolderGivesNoneSaysWhyOnceAndWritesNothingHere) {
    std::ofstream(dir.file("plain-file")) << "x";
    fs::create_directories(dir.file("home/.local/share"));
    // A link may be created before its target. The target is made next, so the link leads to a
    // real folder that could be written to, and it is refused for being a link.
    fs::create_symlink(dir.file("elsewhere"), dir.file("home/.local/share/stuntline"));
    fs::create_directories(dir.file("elsewhere"));
    struct Case {
        const char* what;
        // An empty optional for home or xdg means that the variable is unset.
        std::optional<std::string> home, xdg, given;
        const char* words;
    } cases[] = {
        {"under a regular file", dir.file("plain-file/home"), std::nullopt, std::nullopt, "cannot be made"},
        {"HOME=/dev/null/x", "/dev/null/x", std::nullopt, std::nullopt, "cannot be made"},
        {"given, under a regular file", std::nullopt, std::nullopt, dir.file("plain-file/data"), "cannot be made"},
        {"no environment", std::nullopt, std::nullopt, std::nullopt, "neither XDG_DATA_HOME nor HOME is set"},
        {"the default folder is a link", dir.file("home"), std::nullopt, std::nullopt, "is a link to"},
    };
    for (const Case& c : cases) {
        // restore serves here to set up the case: it sets the variable if there is a value and
        // removes it otherwise.
        restore("HOME", c.home);
        restore("XDG_DATA_HOME", c.xdg);
        // Starts the case afresh even if no folder is given, so its problem is reported anew: each
        // case expects one error after the log is cleared.
        Paths::setUserDataDir(c.given.value_or(""));
        log.clear();

        EXPECT_EQ(Paths::userDataDir(), "") << c.what;
        const std::string problem = Paths::userDataDirProblem();
        EXPECT_NE(problem.find(c.words), std::string::npos) << c.what << ": " << problem;
        if (c.given) {
            EXPECT_NE(problem.find(*c.given), std::string::npos) << "names the folder: " << problem;
        }
        std::string fileProblem;
        EXPECT_EQ(Paths::dataFile("progress.db", {"-wal"}, fileProblem), "") << c.what;
        // dataFile passes on the folder's problem unchanged, so the caller learns the real cause
        // and not just that there is no file.
        EXPECT_EQ(fileProblem, problem);
        Paths::userDataDir();
        EXPECT_EQ(log.at(LogLevel::Error).size(), 1u) << c.what << ": reported once, not at every call";
    }
    EXPECT_FALSE(fs::exists(dir.file("stuntline-data"))) << "nothing moved to the current folder";
    EXPECT_TRUE(fs::is_empty(dir.file("elsewhere"))) << "nothing written through the link";
}

TEST_F(PathsTest, AGivenFolderMayBeALink) {
    fs::create_directories(dir.file("real"));
    fs::create_symlink(dir.file("real"), dir.file("link"));
    Paths::setUserDataDir(dir.file("link"));
    // The path comes back as it was given, not resolved to the folder behind the link. Only the
    // default folder is refused for being a link.
    EXPECT_EQ(Paths::userDataDir(), dir.file("link"));
    EXPECT_EQ(Paths::userDataDirProblem(), "");
}

// Root passes every mode check, so the folder is tried as an ordinary user.
TEST_F(PathsTest, AFolderThatCannotBeWrittenIsNotUsed) {
    const std::string given = dir.file("closed");
    fs::create_directories(given);
    ::chmod(given.c_str(), 0500);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ::chmod(dir.path().c_str(), 0755);
        // Changing the owner needs root, so it comes before the switch of user. The parent folder
        // was opened to 0755 above so that the other user can reach this one.
        ASSERT_EQ(::chown(given.c_str(), 65534, 65534), 0);
        // Only the effective user changes. The real user stays root, which is what allows the
        // switch back below.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    Paths::setUserDataDir(given);
    // Both answers are copied while the other user is in effect and checked after the switch back,
    // so a failed check cannot leave the rest of the run, or the removal of the temp folder,
    // without root's rights.
    const std::string found = Paths::userDataDir();
    const std::string problem = Paths::userDataDirProblem();
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(found, "");
    EXPECT_NE(problem.find(given + " cannot be written to"), std::string::npos) << problem;
}

TEST_F(PathsTest, ADataFileIsRefusedWhenItOrACompanionIsALinkOrNotARegularFile) {
    Paths::setUserDataDir(dir.file("data"));
    const std::string data = Paths::userDataDir();
    ASSERT_EQ(data, dir.file("data"));
    std::ofstream(dir.file("outside.db")) << "kept";
    const std::string store = data + "/progress.db";
    struct Case {
        const char* what;
        std::string made;   // "" for nothing
        // 'L' is a link whose target does not exist. The 0 of the first case matches no branch of
        // the switch, so nothing is made.
        char kind;          // 'f' file, 'l' link to outside, 'd' folder, 'p' FIFO
        const char* words;  // "" when the file may be used
    } cases[] = {
        {"missing", "", 0, ""},
        {"a regular file", store, 'f', ""},
        {"a link", store, 'l', "is a link to"},
        {"a dangling link", store, 'L', "is a link to"},
        {"its write-ahead log a link", store + "-wal", 'l', "-wal is a link to"},
        {"its shared memory a link", store + "-shm", 'l', "-shm is a link to"},
        {"a folder", store, 'd', "is not a regular file"},
        {"a FIFO", store, 'p', "is not a regular file"},
    };
    for (const Case& c : cases) {
        // Empties the data folder, so that a link or file from the case before cannot decide this
        // one.
        fs::remove_all(data);
        fs::create_directories(data);
        switch (c.kind) {
            case 'f':
                std::ofstream(c.made) << "x";
                break;
            case 'l':
                fs::create_symlink(dir.file("outside.db"), c.made);
                break;
            case 'L':
                // A check that follows links would call this file missing, and creating it would
                // then write to the link's target.
                fs::create_symlink(dir.file("nowhere.db"), c.made);
                break;
            case 'd':
                fs::create_directories(c.made);
                break;
            case 'p':
                ASSERT_EQ(::mkfifo(c.made.c_str(), 0600), 0);
                break;
        }
        std::string problem;
        // Each suffix is added to the file's name, so "-wal" stands for progress.db-wal beside
        // progress.db. One bad companion is enough to refuse the file itself.
        const std::string file = Paths::dataFile("progress.db", {"-wal", "-shm"}, problem);
        // Tests the first character: an empty text ends at once, and marks a case in which the
        // file may be used.
        if (*c.words) {
            EXPECT_EQ(file, "") << c.what;
            EXPECT_NE(problem.find(c.words), std::string::npos) << c.what << ": " << problem;
            // c.made is the path that is at fault, which for the companion cases is the one ending
            // in -wal or -shm and not the store.
            EXPECT_NE(problem.find(c.made), std::string::npos) << "names the file: " << problem;
        } else {
            EXPECT_EQ(file, store) << c.what;
            EXPECT_EQ(problem, "") << c.what;
        }
    }
}

}  // namespace
}  // namespace sl
