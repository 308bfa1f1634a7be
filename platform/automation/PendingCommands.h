#pragma once
// Reserves the commands of layers not built yet: each answers `err NAME: the ... layer
// is not built yet` until its layer registers it.
namespace sl {

class CommandRegistry;

class PendingCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
