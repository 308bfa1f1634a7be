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

int modeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return info.st_mode & 0777;
}

// Runs each test inside a temp folder with its own XDG_DATA_HOME and HOME.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir.path());
        save("XDG_DATA_HOME", savedXdg_);
        save("HOME", savedHome_);
        Paths::setUserDataDir("");
    }
    void TearDown() override {
        Paths::setUserDataDir("");
        restore("XDG_DATA_HOME", savedXdg_);
        restore("HOME", savedHome_);
        fs::current_path(savedCwd_);
    }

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
    std::optional<std::string> savedXdg_, savedHome_;
};

TEST_F(PathsTest, UsesXdgDataHomeAndCreatesMissingFoldersPrivate) {
    const std::string xdg = dir.file("xdg/data");
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ::setenv("HOME", dir.file("home").c_str(), 1);

    EXPECT_EQ(Paths::userDataDir(), xdg + "/stuntline");
    EXPECT_TRUE(fs::is_directory(xdg + "/stuntline"));
    EXPECT_EQ(modeOf(xdg + "/stuntline"), 0700);
    EXPECT_EQ(log.size(), 0u) << log.all();
}

TEST_F(PathsTest, RelativeOrMissingXdgDataHomeFallsBackToHome) {
    const std::string home = dir.file("home");
    ::setenv("HOME", home.c_str(), 1);
    for (const char* xdg : {"relative/data", ""}) {
        ::setenv("XDG_DATA_HOME", xdg, 1);
        Paths::setUserDataDir("");
        EXPECT_EQ(Paths::userDataDir(), home + "/.local/share/stuntline") << "XDG_DATA_HOME=" << xdg;
    }
    EXPECT_EQ(modeOf(home + "/.local/share/stuntline"), 0700);
}

TEST_F(PathsTest, OverrideWinsAndIsMadeAbsolute) {
    ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    Paths::setUserDataDir("given/data/");
    EXPECT_EQ(Paths::userDataDir(), dir.file("given/data"));
    EXPECT_TRUE(fs::is_directory(dir.file("given/data")));

    fs::current_path("/");
    EXPECT_EQ(Paths::userDataDir(), dir.file("given/data")) << "a later chdir must not move it";
}

TEST_F(PathsTest, UncreatableFolderLogsAnErrorAndUsesTheCurrentFolder) {
    std::ofstream(dir.file("plain-file")) << "x";
    const std::string wanted = dir.file("plain-file/data");
    Paths::setUserDataDir(wanted);

    EXPECT_EQ(Paths::userDataDir(), dir.file("stuntline-data"));
    EXPECT_TRUE(fs::is_directory(dir.file("stuntline-data")));
    const auto errors = log.at(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(wanted), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(dir.file("stuntline-data")), std::string::npos) << errors[0];

    Paths::userDataDir();
    EXPECT_EQ(log.at(LogLevel::Error).size(), 1u) << "reported once, not at every call";
}

}  // namespace
}  // namespace sl
