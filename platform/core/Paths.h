#pragma once
// Where the game keeps the player's own files (progress store, analytics log).
#include <string>

namespace sl {

class Paths {
public:
    // The user data folder, created on first use with mode 0700:
    // --data-dir if given, else $XDG_DATA_HOME/stuntline (only when that is an absolute
    // path, as the XDG rules ask), else $HOME/.local/share/stuntline. When the folder
    // cannot be created the error goes to the debug log and ./stuntline-data (made
    // absolute against the current directory) is used instead.
    static std::string userDataDir();

    // The --data-dir override; an empty text goes back to the default folder.
    static void setUserDataDir(std::string dir);
};

}  // namespace sl
