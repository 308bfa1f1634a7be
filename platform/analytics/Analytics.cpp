/*
 * Sends each event down one path, record(), which appends it to a file shared by the whole process
 * and then emits it to the current engine's listeners.
 */
#include "Analytics.h"

#include "analytics/EventFile.h"
#include "core/DebugLog.h"
#include "core/Engine.h"

namespace sl {
namespace {

EventFile& file() {
    // Built at the first use, so setOutputFile() and record() work on the same object whichever
    // comes first.
    static EventFile f("analytics.jsonl");
    return f;
}

// The events of one engine, for its console.
struct AnalyticsSignals {
    Signal<const std::string&, const AnalyticsParams&> events;
};

void record(const std::string& name, const AnalyticsParams& params) {
    file().append(name, params);
    // events() needs an engine, so without one the event still reaches the file but no listener.
    if (Engine::exists()) Analytics::events().emit(name, params);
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
    return Engine::get().service<AnalyticsSignals>().events;
}

void Analytics::setOutputFile(const std::string& path) { file().setPath(path); }

}  // namespace sl
