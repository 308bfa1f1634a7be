#pragma once
// The engine's analytics under the console: every event shows as
// `event analytics NAME KEY=VALUE …`.
namespace sl {

struct CommandLayer;

class AnalyticsEvents {
public:
    static CommandLayer layer();
};

}  // namespace sl
