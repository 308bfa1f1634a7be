#include "Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "DebugLog.h"

namespace sl {
namespace {

std::string& overrideDir() {
    static std::string dir;
    return dir;
}

std::string& folderName() {
    static std::string name;
    return name;
}

// The folder, or an empty one with the reason.
struct Resolved {
    std::string dir;
    std::string problem;
};

// Resolved once and kept: the environment does not change under a running game, and
// a failure should be reported once, not at every call.
std::optional<Resolved>& resolved() {
    static std::optional<Resolved> dir;
    return dir;
}

// Like `mkdir -p`, each missing folder with mode 0700. Returns an empty text on
// success, otherwise why it failed.
std::string makeFolders(const std::string& path) {
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "it exists and is not a folder";
    return {};
}

std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Folds "//" and "/./" so that the folder reads cleanly in logs and messages.
std::string clean(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

// The default folder, or an empty text with `why` set when the environment gives none.
std::string defaultDir(std::string& why) {
    const std::string& name = folderName();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        why = "the app gave no usable name for its folder";
        return {};
    }
    const std::string xdg = envValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return clean(xdg + "/" + name);
    const std::string home = envValue("HOME");
    if (!home.empty()) return clean(home + "/.local/share/" + name);
    why = "neither XDG_DATA_HOME nor HOME is set";
    return {};
}

bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string linkTarget(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::read_symlink(path, ignored).string();
}

// Why the game cannot keep its files in `dir`, or an empty text.
std::string unusable(const std::string& dir, bool chosenByUser) {
    // A folder given on the command line may be a link; the default one is ours alone,
    // and nothing is made through a link there.
    if (!chosenByUser && isLink(dir))
        return "is a link to " + linkTarget(dir) + ", outside where the game keeps its files";
    const std::string why = makeFolders(dir);
    if (!why.empty()) return "cannot be made (" + why + ")";
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "cannot be written to (" + std::string(std::strerror(errno)) + ")";
    return {};
}

Resolved resolve() {
    const bool chosenByUser = !overrideDir().empty();
    std::string why;
    const std::string wanted = chosenByUser ? overrideDir() : defaultDir(why);
    if (!wanted.empty()) {
        why = unusable(wanted, chosenByUser);
        if (why.empty()) return {wanted, {}};
    }
    Resolved none;
    none.problem =
        wanted.empty() ? "There is no folder for the game's files: " + why : "The game's folder " + wanted + " " + why;
    DebugLog::error(none.problem + "; nothing is saved");
    return none;
}

const Resolved& current() {
    if (!resolved()) resolved() = resolve();
    return *resolved();
}

// Why the game must not write at path, or an empty text; a missing file is fine.
std::string unsafeFile(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode))
        return "The file " + path + " is a link to " + linkTarget(path) + ", which the game does not write through";
    if (!S_ISREG(info.st_mode)) return "The file " + path + " is not a regular file";
    return {};
}

}  // namespace

std::string Paths::userDataDir() { return current().dir; }

std::string Paths::userDataDirProblem() { return current().problem; }

std::string Paths::dataFile(const std::string& name, const std::vector<std::string>& companionSuffixes,
                            std::string& problem) {
    problem = current().problem;
    if (!problem.empty()) return {};
    const std::string path = current().dir + "/" + name;
    problem = unsafeFile(path);
    for (const std::string& suffix : companionSuffixes)
        if (problem.empty()) problem = unsafeFile(path + suffix);
    return problem.empty() ? path : std::string();
}

std::string Paths::cacheFolder(const std::string& part) {
    const std::string& name = folderName();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return {};
    const std::string xdg = envValue("XDG_CACHE_HOME"), home = envValue("HOME");
    std::string root;
    if (!xdg.empty() && xdg.front() == '/')
        root = xdg;
    else if (!home.empty())
        root = home + "/.cache";
    else
        return {};
    const std::string dir = clean(root + "/" + name + "/" + part);
    return makeFolders(dir).empty() && ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? dir : "";
}

void Paths::setUserDataDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Absolute now, so that a later change of the current directory does not move it.
    std::error_code ignored;
    if (!dir.empty() && dir.front() != '/') dir = std::filesystem::absolute(dir, ignored).string();
    if (!dir.empty()) dir = clean(dir);
    overrideDir() = std::move(dir);
    resolved().reset();
}

void Paths::setFolderName(std::string name) {
    folderName() = std::move(name);
    resolved().reset();
}

}  // namespace sl
