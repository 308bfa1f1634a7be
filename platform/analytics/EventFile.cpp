#include "analytics/EventFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "core/DebugLog.h"
#include "core/Paths.h"

namespace sl {
namespace {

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
    for (const auto& param : params) {
        std::visit([&](const auto& v) { fields[param.first] = v; }, param.second);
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

}  // namespace

EventFile::EventFile(std::string defaultName) : defaultName_(std::move(defaultName)) {}

std::string EventFile::path() const {
    std::string unusable;  // no file then; the folder's problem is logged by Paths
    return path_ ? *path_ : Paths::dataFile(defaultName_, {}, unusable);
}

void EventFile::setPath(const std::string& path) {
    path_ = path;
    errorReported_ = false;
}

void EventFile::append(const std::string& name, const AnalyticsParams& params) {
    const std::string file = path();
    if (file.empty()) return;
    const std::string error = appendLine(file, eventLine(name, params));
    if (!error.empty() && !errorReported_) {
        errorReported_ = true;
        DebugLog::error("Cannot write events to " + file + ": " + error + "; further events are not saved");
    }
}

}  // namespace sl
