#include "sdkanalytics/SdkAnalytics.h"

#include "analytics/EventFile.h"
#include "core/DebugLog.h"

namespace sl {

static EventFile& file() {
    static EventFile f("sdk-analytics.jsonl");
    return f;
}

void SdkAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
    if (name.empty()) {
        DebugLog::error("analytics SDK event without a name ignored");
        return;
    }
    file().append(name, params);
    events().emit(name, params);
}

Signal<const std::string&, const AnalyticsParams&>& SdkAnalytics::events() {
    static Signal<const std::string&, const AnalyticsParams&> signal;
    return signal;
}

void SdkAnalytics::setOutputFile(const std::string& path) { file().setPath(path); }

}  // namespace sl
