#pragma once
// The ad SDK and the analytics SDK under the console: `ad EVENT` and
// `ad impression NETWORK UNIT INSTANCE REVENUE` report what the SDK would; every call
// into the ad SDK shows as `event ads CALL …` and every analytics SDK event as
// `event sdk-analytics NAME KEY=VALUE …`.
namespace sl {

class CommandRegistry;
class EventCollector;

class AdCommands {
public:
    static void install(CommandRegistry& registry, EventCollector& events);
    // Its command names, for a console without this layer (PendingCommands).
    static void reserve(CommandRegistry& registry);
};

}  // namespace sl
