#pragma once
// The debug log: every failure and every line the game writes goes here. Listeners
// (the console, stderr in the desktop shell) decide where the lines end up.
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

    static Signal<LogLevel, const std::string&>& lines();
};

}  // namespace sl
