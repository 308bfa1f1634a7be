#pragma once
// The debug log: every failure and every line the game writes goes here. The lines
// belong to the current engine (Engine::logLines); its listeners (the console, stderr
// in the desktop shell) decide where they end up. Without an engine a line goes to
// stderr.
#include <string>
#include <string_view>

#include "Signal.h"

namespace sl {

enum class LogLevel { Info, Warning, Error };

class DebugLog {
public:
    static void log(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);
    // How a line of that level starts on a terminal: "warning: ", "error: " or "".
    static const char* prefix(LogLevel level);

    // The current engine's lines; only while there is an engine.
    static Signal<LogLevel, const std::string&>& lines();
};

}  // namespace sl
