#include "DebugLog.h"

namespace sl {

Signal<LogLevel, const std::string&>& DebugLog::lines() {
    static Signal<LogLevel, const std::string&> signal;
    return signal;
}

void DebugLog::write(LogLevel level, std::string_view text) { lines().emit(level, std::string(text)); }
void DebugLog::log(std::string_view text) { write(LogLevel::Info, text); }
void DebugLog::warning(std::string_view text) { write(LogLevel::Warning, text); }
void DebugLog::error(std::string_view text) { write(LogLevel::Error, text); }

}  // namespace sl
