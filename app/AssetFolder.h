#pragma once
// Where the game's assets are: the first of a list of folders that holds the scene list.
#include <filesystem>
#include <string>
#include <vector>

class AssetFolder {
public:
    // Where a build puts the assets, fixed when it is configured.
    struct Layout {
        std::filesystem::path installedFromBinary;  // the installed assets relative to the binary's folder
        std::filesystem::path buildTree;            // a binary in here is run from the build...
        std::filesystem::path sourceAssets;         // ...and reads the source tree's assets
    };

    // The folders to look in, in order: `environment` ($STUNTLINE_ASSETS) when set, the
    // installed assets relative to `executable`, an Assets folder beside it, and for a
    // binary inside the build tree the source tree's assets (an installed copy never
    // reads a source tree that happens to lie where the package was built).
    static std::vector<std::filesystem::path> candidates(const char* environment, const std::filesystem::path& executable,
                                                         const Layout& layout);
    // The first folder holding Scenes/build.json; else an empty text and `error` naming
    // every place looked in.
    static std::string find(const std::vector<std::filesystem::path>& folders, std::string& error);
};
