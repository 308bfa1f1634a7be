/*
 * Builds the ordered list of folders that may hold the assets, then picks the first with a scene
 * list. `candidates` checks nothing on disk for the folders it returns; `find` does that.
 */
#include "AssetFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSceneList = fs::path("Scenes") / "build.json";

// Resolves `folder` but compares `path` as given, so `path` should already be absolute and
// resolved. Against /b, /b/app gives "app" and is inside, while /c/app gives "../c/app" and is
// not. An unset or unresolvable folder contains nothing.
bool isInside(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path relative = path.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<fs::path> AssetFolder::candidates(const char* environment, const fs::path& executable, const Layout& layout) {
    std::vector<fs::path> folders;
    if (environment && *environment) folders.emplace_back(environment);
    if (!executable.empty()) {
        const fs::path binaryFolder = executable.parent_path();
        if (!layout.installedFromBinary.empty())
            folders.push_back((binaryFolder / layout.installedFromBinary).lexically_normal());
        folders.push_back(binaryFolder / "Assets");
        if (isInside(executable, layout.buildTree)) folders.push_back(layout.sourceAssets);
    }
    return folders;
}

std::string AssetFolder::find(const std::vector<fs::path>& folders, std::string& error) {
    // With an error code the test does not throw, so a folder that cannot be read counts as having
    // no scene list.
    std::error_code ec;
    for (const fs::path& folder : folders)
        if (fs::is_regular_file(folder / kSceneList, ec)) return folder.string();
    std::string looked;
    for (const fs::path& folder : folders) looked += (looked.empty() ? "" : ", ") + (folder / kSceneList).string();
    error = "no game assets: " + (looked.empty() ? std::string("no place to look for them") : "none of " + looked + " exists") +
            "; name their folder with --assets DIR or STUNTLINE_ASSETS";
    return {};
}
