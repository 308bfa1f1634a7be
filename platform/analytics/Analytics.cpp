#include "Analytics.h"

#include "analytics/EventFile.h"
#include "core/DebugLog.h"

namespace sl {
namespace {

EventFile& file() {
    static EventFile f("analytics.jsonl");
    return f;
}

void record(const std::string& name, const AnalyticsParams& params) {
    file().append(name, params);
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

void Analytics::setOutputFile(const std::string& path) { file().setPath(path); }

}  // namespace sl
