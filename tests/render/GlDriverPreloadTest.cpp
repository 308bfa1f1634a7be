#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../device/TempDir.h"
#include "XvfbSuite.h"
#include "render/GlDriverPreload.h"
#include "render/Window.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> listIn(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The list names files the game loads into itself: a file someone else could have
// changed is never loaded.
TEST(GlDriverPreload, OnlyAbsoluteRegularFilesNobodyElseCanWriteAreTrusted) {
    TempDir dir;
    const auto file = [&](const std::string& name, fs::perms mode) {
        std::ofstream(dir.file(name)) << "x";
        fs::permissions(dir.file(name), mode);
        return dir.file(name);
    };
    using P = fs::perms;
    struct Case {
        std::string path;
        bool trusted;
    };
    const Case cases[] = {
        {file("own", P::owner_read | P::owner_write | P::group_read | P::others_read), true},
        {file("group-writable", P::owner_all | P::group_write), false},
        {file("anyone-writable", P::owner_all | P::others_write), false},
        {dir.path().string(), false},
        {dir.file("missing.so"), false},
        {"libGL.so.1", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(GlDriverPreload::trusted(c.path), c.trusted) << c.path;
}

class GlDriverPreloadWindowTest : public XvfbSuite<GlDriverPreloadWindowTest> {
protected:
    void SetUp() override {
        if (!displayReady("the driver is loaded by a window")) return;
    }
    std::unique_ptr<Window> open() {
        std::string error;
        auto window = Window::open("preload", 64, 64, GlApi::Desktop, error);
        EXPECT_NE(window, nullptr) << error;
        return window;
    }
    TempDir dir;
};

TEST_F(GlDriverPreloadWindowTest, TheDriverAWindowLoadsIsListedAndLoadedOnTheNextStart) {
    const std::string list = dir.file("driver-libraries");
    const std::vector<std::string> before = GlDriverPreload::loadedLibraries();
    GlDriverPreload::start(list);  // no list yet: nothing to load
    auto window = open();
    ASSERT_TRUE(window);
    const std::vector<std::string> listed = listIn(list);
    ASSERT_FALSE(listed.empty()) << "the window's driver is remembered";
    for (const std::string& file : listed) {
        EXPECT_NE(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << file << " is loaded";
        EXPECT_TRUE(GlDriverPreload::trusted(file)) << file;
        EXPECT_EQ(std::count(before.begin(), before.end(), file), 0) << file << " was loaded before the start";
    }
    window.reset();

    // The next start loads the list (the closed window's driver let go of some of it).
    GlDriverPreload::start(list);
    GlDriverPreload::finish();
    for (const std::string& file : listed) EXPECT_NE(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << file;
    // A window that loads nothing new leaves a list, never an empty one.
    window = open();
    const std::vector<std::string> after = listIn(list);
    EXPECT_FALSE(after.empty());
    for (const std::string& file : after) EXPECT_EQ(std::count(listed.begin(), listed.end(), file), 1) << file;
    GlDriverPreload::start("");  // leaves no list behind for other tests
}

}  // namespace
}  // namespace sl::test
