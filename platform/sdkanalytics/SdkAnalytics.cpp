/*
 * Appends named events to a single EventFile, then emits them on the running engine's signal. The
 * EventFile is built on first use and shared by logEvent and setOutputFile.
 */
#include "sdkanalytics/SdkAnalytics.h"

#include "analytics/EventFile.h"
#include "core/DebugLog.h"
#include "core/Engine.h"

namespace sl {

static EventFile& file() {
    static EventFile f("sdk-analytics.jsonl");
    return f;
}

namespace {

// The events of one engine, for its console.
struct SdkAnalyticsSignals {
    Signal<const std::string&, const AnalyticsParams&> events;
};

}  // namespace

void SdkAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
    if (name.empty()) {
        DebugLog::error("analytics SDK event without a name ignored");
        return;
    }
    file().append(name, params);
    // The file gets the event even with no engine running; only the signal needs one, because
    // events() goes through Engine::get().
    if (Engine::exists()) events().emit(name, params);
}

Signal<const std::string&, const AnalyticsParams&>& SdkAnalytics::events() {
    return Engine::get().service<SdkAnalyticsSignals>().events;
}

void SdkAnalytics::setOutputFile(const std::string& path) { file().setPath(path); }

}  // namespace sl
