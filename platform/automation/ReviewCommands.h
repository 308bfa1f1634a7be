#pragma once
// The store-review SDK under the console: `review fail|succeed` decides how review
// requests and launches answer from now on (succeed until told), and every call into
// the SDK shows as `event review init|request|launch`. Installing puts the review
// stand-in under the console's script: no dialog opens by itself.
namespace sl {

class CommandRegistry;
class EventCollector;

class ReviewCommands {
public:
    static void install(CommandRegistry& registry, EventCollector& events);
    // Its command names, for a console without this layer (PendingCommands).
    static void reserve(CommandRegistry& registry);
};

}  // namespace sl
