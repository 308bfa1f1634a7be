#include "Paths.h"

#include <sys/stat.h>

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

// Resolved once and kept: the environment does not change under a running game, and
// a failure should be reported once, not at every call.
std::optional<std::string>& resolvedDir() {
    static std::optional<std::string> dir;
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
    const std::string xdg = envValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return clean(xdg + "/stuntline");
    const std::string home = envValue("HOME");
    if (!home.empty()) return clean(home + "/.local/share/stuntline");
    why = "neither XDG_DATA_HOME nor HOME is set";
    return {};
}

std::string fallbackDir() {
    std::error_code ignored;
    std::string dir = std::filesystem::absolute("stuntline-data", ignored).string();
    if (dir.empty()) dir = "./stuntline-data";
    const std::string why = makeFolders(dir);
    if (!why.empty()) DebugLog::error("Cannot create the fallback data folder " + dir + ": " + why);
    return dir;
}

std::string resolve() {
    std::string why;
    const std::string wanted = overrideDir().empty() ? defaultDir(why) : overrideDir();
    if (!wanted.empty()) {
        why = makeFolders(wanted);
        if (why.empty()) return wanted;
    }
    std::string fallback = fallbackDir();
    DebugLog::error("Cannot create the user data folder" + (wanted.empty() ? "" : " " + wanted) + ": " + why +
                    "; using " + fallback);
    return fallback;
}

}  // namespace

std::string Paths::userDataDir() {
    if (!resolvedDir()) resolvedDir() = resolve();
    return *resolvedDir();
}

void Paths::setUserDataDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Absolute now, so that a later change of the current directory does not move it.
    std::error_code ignored;
    if (!dir.empty() && dir.front() != '/') dir = std::filesystem::absolute(dir, ignored).string();
    if (!dir.empty()) dir = clean(dir);
    overrideDir() = std::move(dir);
    resolvedDir().reset();
}

}  // namespace sl
