#pragma once
// Console commands that answer with the game's own records: get player-data.
namespace sl {
class CommandRegistry;
}

class GameCommands {
public:
    static void install(sl::CommandRegistry& registry);
};
