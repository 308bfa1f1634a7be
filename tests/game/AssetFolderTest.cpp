// Where the game looks for its assets: given, installed beside its binary, or the
// source tree's when run from the build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AssetFolder.h"

namespace fs = std::filesystem;

namespace {

// A folder with an install under prefix/, a build tree and a source tree; which of
// them hold assets is up to each case.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. An id can come round again, so anything a killed run left under it is cleared
        // before the folder is made.
        root_ = fs::temp_directory_path() / ("stuntline-asset-folder-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The first entry is relative to the binary's folder: from prefix/bin it leads to
        // prefix/share/stuntline. The other two pair the build tree with the source assets a
        // binary inside it may use.
        layout_ = {"../share/stuntline", root_ / "build", root_ / "src" / "Assets"};
    }
    void TearDown() override { fs::remove_all(root_); }

    // Scenes/build.json is what marks a folder as holding assets; an empty JSON object is enough,
    // since only the search is tested here. The folder is returned so that a case can name it as
    // its expected result.
    fs::path withAssets(const fs::path& folder) {
        fs::create_directories(folder / "Scenes");
        std::ofstream(folder / "Scenes" / "build.json") << "{}";
        return folder;
    }

    fs::path root_;
    AssetFolder::Layout layout_;
};

TEST_F(AssetFolderTest, TheFirstPlaceHoldingTheSceneListWins) {
    const fs::path installed = withAssets(root_ / "prefix" / "share" / "stuntline");
    const fs::path source = withAssets(root_ / "src" / "Assets");
    const fs::path own = withAssets(root_ / "own");
    const fs::path empty = root_ / "empty";
    fs::create_directories(empty);
    struct Case {
        const char* what;
        std::string environment;
        fs::path executable;
        fs::path expected;
    };
    const Case cases[] = {
        {"installed, from its own place", "", root_ / "prefix" / "bin" / "stuntline", installed},
        {"STUNTLINE_ASSETS before the installed ones", own.string(), root_ / "prefix" / "bin" / "stuntline", own},
        {"STUNTLINE_ASSETS without assets is passed over", empty.string(), root_ / "prefix" / "bin" / "stuntline",
         installed},
        {"run from the build tree", "", root_ / "build" / "app" / "stuntline", source},
    };
    for (const Case& c : cases) {
        std::string error;
        // An empty environment is passed as nullptr, which is what getenv gives for a variable
        // that is not set.
        const auto folders = AssetFolder::candidates(c.environment.empty() ? nullptr : c.environment.c_str(),
                                                     c.executable, layout_);
        // Paths compare element by element without touching the disk, so a result still spelled
        // prefix/bin/../share/stuntline would not equal the expected prefix/share/stuntline.
        EXPECT_EQ(fs::path(AssetFolder::find(folders, error)), c.expected) << c.what;
        EXPECT_EQ(error, "") << c.what;
    }
}

TEST_F(AssetFolderTest, WithoutAssetsTheErrorNamesEveryPlaceLookedIn) {
    withAssets(root_ / "src" / "Assets");  // not for a binary outside the build tree
    std::string error;
    const fs::path elsewhere = root_ / "opt" / "games" / "bin" / "stuntline";
    const auto folders = AssetFolder::candidates("/nowhere", elsewhere, layout_);
    EXPECT_EQ(AssetFolder::find(folders, error), "");
    for (const fs::path& place : {fs::path("/nowhere"), root_ / "opt" / "games" / "share" / "stuntline",
                                  root_ / "opt" / "games" / "bin" / "Assets"})
        EXPECT_NE(error.find((place / "Scenes" / "build.json").string()), std::string::npos) << error;
    // The source assets do exist in this case, so their absence from the message shows they were
    // not considered at all.
    EXPECT_EQ(error.find("src"), std::string::npos) << "an installed copy never reads a source tree: " << error;
    EXPECT_NE(error.find("--assets DIR"), std::string::npos) << error;
}

}  // namespace
