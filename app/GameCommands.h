#pragma once
// Console commands that answer with the game's own records and state:
//   get player-data   a usage-counter snapshot record
//   get paused        whether a level is paused now, by its pause button, the back key
//                     or an interruption (true / false; false outside a level)
namespace sl {
class CommandRegistry;
}

class GameCommands {
public:
    static void install(sl::CommandRegistry& registry);
};
