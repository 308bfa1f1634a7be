#pragma once
// The engine's analytics: level events and custom events, kept on this machine only.
//
// Every event goes to events() and is appended to a JSON-lines file, one object a line:
//   {"time":"2024-05-01T12:34:56.789Z","event":"level_start","params":{"level_index":3}}
// "time" is UTC with milliseconds. "params" is an object whose keys are written in the
// order given; a name given twice keeps its first place and its last value.
// A write error goes to the debug log once per output file; the game goes on.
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

    // Every event, in order.
    static Signal<const std::string&, const AnalyticsParams&>& events();

    // Default: <userDataDir>/analytics.jsonl. An empty path writes no file.
    static void setOutputFile(const std::string& path);
};

}  // namespace sl
