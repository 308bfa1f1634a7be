#pragma once
// A local JSON-lines file of events, one object a line:
//   {"time":"2024-05-01T12:34:56.789Z","event":"level_start","params":{"level_index":3}}
// "time" is UTC with milliseconds. "params" keeps the order given; a name given twice
// keeps its first place and its last value. A write error goes to the debug log once
// per file; the game goes on. Nothing leaves the machine.
#include <optional>
#include <string>

#include "analytics/AnalyticsParams.h"

namespace sl {

class EventFile {
public:
    // Kept in the user data folder under this name until setPath() says otherwise.
    explicit EventFile(std::string defaultName);

    // Asked at each write, so that a data folder chosen after the first event counts.
    std::string path() const;
    // An empty path writes no file.
    void setPath(const std::string& path);
    void append(const std::string& name, const AnalyticsParams& params);

private:
    std::string defaultName_;
    std::optional<std::string> path_;
    bool errorReported_ = false;
};

}  // namespace sl
