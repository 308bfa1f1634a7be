#pragma once
// Console commands that answer with the game's own records and state:
//   get player-data   a usage-counter snapshot record
//   get paused        whether a level is paused now, by its pause button, the back key
//                     or an interruption (true / false; false outside a level)
//   get level-timer   the level timer's seconds (0 outside a level)
//   get best-time N   level N's best time in seconds, or none
//   get medal N       the medal level N's best time holds: none, bronze, silver, gold
//   get ghost         on (a ghost drives in this level), off (ghosts switched off),
//                     none (no usable recording)
namespace sl {
struct CommandLayer;
}

class GameCommands {
public:
    static sl::CommandLayer layer();
};
