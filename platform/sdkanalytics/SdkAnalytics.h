#pragma once
// The analytics SDK's stand-in: events by name with ordered text or number
// parameters, appended to a local JSON-lines file (sdk-analytics.jsonl in the user
// data folder) and announced on events(). Nothing leaves the machine.
#include <string>

#include "analytics/AnalyticsParams.h"
#include "core/Signal.h"

namespace sl {

class SdkAnalytics {
public:
    static void logEvent(const std::string& name, const AnalyticsParams& params);
    // The current engine's (only while there is one).
    static Signal<const std::string&, const AnalyticsParams&>& events();
    // An empty path writes no file.
    static void setOutputFile(const std::string& path);
};

}  // namespace sl
