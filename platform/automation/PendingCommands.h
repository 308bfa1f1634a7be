#pragma once
// Reserves the commands of the platform's layers, by the names each layer gives, for a
// console built without them: each answers `err NAME: the ... layer is not built yet`
// until its layer registers it.
namespace sl {

class CommandRegistry;

class PendingCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
