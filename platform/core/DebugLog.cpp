/*
 * Hands each line with its level to the current engine's listeners, or prints it to stderr when
 * there is no engine. The level's prefix is added here only on the stderr path; listeners get the
 * plain text and can ask for the prefix themselves.
 */
#include "DebugLog.h"

#include <iostream>

#include "Engine.h"

namespace sl {

Signal<LogLevel, const std::string&>& DebugLog::lines() { return Engine::get().logLines(); }

void DebugLog::write(LogLevel level, std::string_view text) {
    if (Engine* engine = Engine::current()) {
        engine->logLines().emit(level, std::string(text));
        return;
    }
    // Without an engine nobody listens: the line must not be lost.
    std::cerr << prefix(level) << text << "\n";
}

const char* DebugLog::prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

void DebugLog::log(std::string_view text) { write(LogLevel::Info, text); }
void DebugLog::warning(std::string_view text) { write(LogLevel::Warning, text); }
void DebugLog::error(std::string_view text) { write(LogLevel::Error, text); }

}  // namespace sl
