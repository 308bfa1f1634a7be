#include "LinkOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/DebugLog.h"
#include "core/Engine.h"

extern char** environ;

namespace sl {
namespace {

struct OpenerState {
    bool launchEnabled = true;
    std::string program = "xdg-open";
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// Browsers and opener programs differ beyond about 2000 characters; no link of ours
// comes near it, so a longer one is bad data.
constexpr std::size_t kMaxLinkLength = 2048;
// How much of a refused link the log shows.
constexpr std::size_t kLoggedLinkLength = 200;

// Empty when the link may be opened, otherwise why not.
std::string refusalReason(const std::string& url) {
    if (url.size() > kMaxLinkLength)
        return "it is " + std::to_string(url.size()) + " characters long, more than " +
               std::to_string(kMaxLinkLength);
    for (const unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "it contains a space or a control character";
    }
    std::size_t hostStart = 0;
    if (startsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (startsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return "only http:// and https:// links are opened";
    }
    if (hostStart == url.size() || std::string_view("/?#").find(url[hostStart]) != std::string_view::npos) {
        return "it names no host";
    }
    return {};
}

// The link as a JSON string, so that whatever it holds reads as one plain line; a
// long one is cut short so that it cannot flood the log.
std::string quoted(const std::string& url) {
    const bool cut = url.size() > kLoggedLinkLength;
    const std::string shown = nlohmann::json(cut ? url.substr(0, kLoggedLinkLength) : url)
                                  .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return cut ? shown + "..." : shown;
}

// The opener runs on its own; a thread per launch waits for that one child, so it
// never lingers as a zombie and no SIGCHLD handler (which would take other children's
// statuses too) is needed.
void reapWhenDone(pid_t pid) {
    try {
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        DebugLog::warning("Cannot watch the link opener process; it stays a zombie until the game exits");
    }
}

void launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin and stdout belong to the console protocol; the opener gets neither, nor
    // any of our other files (the progress store, logs).
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Its own session: a Ctrl-C to the game must not close the browser it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::string program = state().program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    if (result != 0) {
        DebugLog::error("Cannot start " + program + " to open link " + quoted(url) + ": " + std::strerror(result));
        return;
    }
    reapWhenDone(pid);
}

}  // namespace

bool LinkOpener::open(const std::string& url) {
    if (url.empty()) {
        DebugLog::log("No link to open");
        return false;
    }
    const std::string reason = refusalReason(url);
    if (!reason.empty()) {
        DebugLog::error("Refused to open link " + quoted(url) + ": " + reason);
        return false;
    }
    if (Engine::exists()) opened().emit(url);
    if (state().launchEnabled) launch(url);
    return true;
}

namespace {

// The links opened while one engine runs, for its console.
struct LinkSignals {
    Signal<const std::string&> opened;
};

}  // namespace

Signal<const std::string&>& LinkOpener::opened() { return Engine::get().service<LinkSignals>().opened; }

void LinkOpener::setLaunchEnabled(bool enabled) { state().launchEnabled = enabled; }

void LinkOpener::setOpenerProgram(std::string program) { state().program = std::move(program); }

}  // namespace sl
