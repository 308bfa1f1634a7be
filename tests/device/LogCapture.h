#pragma once
// Collects the debug-log lines written while it lives, through an engine of its own:
// the lines of the code under test go to the current engine, which is this one.
#include <string>
#include <utility>
#include <vector>

#include "core/DebugLog.h"
#include "core/Engine.h"

namespace sl::test {

class LogCapture {
public:
    LogCapture() {
        engine_.logLines().connectForever([this](LogLevel level, const std::string& text) { lines_.emplace_back(level, text); });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> at(LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& [l, text] : lines_) {
            if (l == level) texts.push_back(text);
        }
        return texts;
    }
    // Every line, whatever its level, for checks that something never reached the log.
    std::string all() const {
        std::string joined;
        for (const auto& line : lines_) joined += line.second + "\n";
        return joined;
    }
    std::size_t size() const { return lines_.size(); }
    void clear() { lines_.clear(); }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Engine engine_{Engine::Options{"", true}};  // declared last: it goes first, and its listener with it
};

}  // namespace sl::test
