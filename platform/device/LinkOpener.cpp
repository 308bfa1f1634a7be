#include "LinkOpener.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/DebugLog.h"
#include "core/Engine.h"
#include "device/LinkLauncher.h"

namespace sl {
namespace {

// The current engine's: a console that switches launching off for its engine leaves
// another engine's alone. Without an engine, links launch with the default program.
struct OpenerState {
    bool launchEnabled = true;
    std::string program = "xdg-open";
    Signal<const std::string&> opened;  // the links opened while that engine runs, for its console
};

OpenerState& state() {
    static OpenerState withoutEngine;
    return Engine::exists() ? Engine::get().service<OpenerState>() : withoutEngine;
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

void launch(const std::string& url) {
    std::string problem;
    if (!LinkLauncher::launch(state().program, url, problem))
        DebugLog::error("Cannot start " + state().program + " to open link " + quoted(url) + ": " + problem);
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

Signal<const std::string&>& LinkOpener::opened() { return Engine::get().service<OpenerState>().opened; }

void LinkOpener::setLaunchEnabled(bool enabled) { state().launchEnabled = enabled; }

bool LinkOpener::launchEnabled() { return state().launchEnabled; }

void LinkOpener::setOpenerProgram(std::string program) { state().program = std::move(program); }

}  // namespace sl
