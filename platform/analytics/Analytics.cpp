#include "Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/DebugLog.h"
#include "core/Paths.h"

namespace sl {
namespace {

struct OutputState {
    std::optional<std::string> path;  // unset: the default in the user data folder
    bool errorReported = false;
};

OutputState& output() {
    static OutputState s;
    return s;
}

// Asked each time, so that a --data-dir given after the first event still counts.
std::string outputPath() { return output().path ? *output().path : Paths::userDataDir() + "/analytics.jsonl"; }

std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

std::string eventLine(const std::string& name, const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["time"] = utcNow();
    line["event"] = name;
    auto& fields = line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit([&](const auto& v) { fields[key] = v; }, value);
    }
    // Bad UTF-8 in a text must not lose the event: it is written with U+FFFD.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// One open, one write and one close per event: with O_APPEND the line lands whole at
// the end even if another process appends too, and nothing is left unflushed at a crash.
std::string appendLine(const std::string& path, const std::string& line) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    std::string error;
    for (std::size_t done = 0; done < line.size() && error.empty();) {
        const ssize_t written = ::write(fd, line.data() + done, line.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            error = std::strerror(errno);
        }
    }
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error;
}

void record(const std::string& name, const AnalyticsParams& params) {
    const std::string path = outputPath();
    if (!path.empty()) {
        const std::string error = appendLine(path, eventLine(name, params));
        if (!error.empty() && !output().errorReported) {
            output().errorReported = true;
            DebugLog::error("Cannot write analytics to " + path + ": " + error + "; further events are not saved");
        }
    }
    Analytics::events().emit(name, params);
}

}  // namespace

void Analytics::levelStart(int levelIndex) { record("level_start", {{"level_index", levelIndex}}); }
void Analytics::levelComplete(int levelIndex) { record("level_complete", {{"level_index", levelIndex}}); }
void Analytics::levelFail(int levelIndex) { record("level_fail", {{"level_index", levelIndex}}); }

void Analytics::customEvent(const std::string& name, const AnalyticsParams& params) {
    if (name.empty()) {
        DebugLog::error("Analytics event without a name ignored");
        return;
    }
    record(name, params);
}

Signal<const std::string&, const AnalyticsParams&>& Analytics::events() {
    static Signal<const std::string&, const AnalyticsParams&> signal;
    return signal;
}

void Analytics::setOutputFile(const std::string& path) {
    output().path = path;
    output().errorReported = false;
}

}  // namespace sl
