#pragma once
// The engine's analytics: level events and custom events, kept on this machine only.
//
// Every event goes to events() and is appended to a local JSON-lines file (EventFile.h).
#include <string>

#include "analytics/AnalyticsParams.h"
#include "core/Signal.h"

namespace sl {

class Analytics {
public:
    static void levelStart(int levelIndex);     // "level_start" with "level_index"
    static void levelComplete(int levelIndex);  // "level_complete" with "level_index"
    static void levelFail(int levelIndex);      // "level_fail" with "level_index"
    // An event without a name is refused with an error in the debug log.
    static void customEvent(const std::string& name, const AnalyticsParams& params = {});

    // Every event, in order, of the current engine (only while there is one).
    static Signal<const std::string&, const AnalyticsParams&>& events();

    // Default: <userDataDir>/analytics.jsonl. An empty path writes no file.
    static void setOutputFile(const std::string& path);
};

}  // namespace sl
