#pragma once
// Where the game keeps the player's own files (progress store, analytics log).
#include <string>
#include <vector>

namespace sl {

class Paths {
public:
    // The user data folder, created on first use with mode 0700:
    // --data-dir if given, else $XDG_DATA_HOME/NAME (only when that is an absolute
    // path, as the XDG rules ask), else $HOME/.local/share/NAME, NAME the app's folder
    // name (setFolderName; without one there is no default folder). The default folder
    // must be a folder of its own, not a link to one elsewhere. When no writable folder
    // can be had, an empty text: nothing is kept on disk (never a folder somewhere else,
    // where the next start from another place would not find it), the error goes to the
    // debug log once and userDataDirProblem() says why.
    static std::string userDataDir();
    // Why userDataDir() is empty, as a sentence for the player; empty when it is not.
    static std::string userDataDirProblem();

    // The path of the file `name` in the user data folder, or an empty text with
    // `problem` set when the game must not write there: no folder, or the file or one of
    // its companions (the path plus each suffix) is a link, which would carry the write
    // outside the folder, or something other than a regular file.
    static std::string dataFile(const std::string& name, const std::vector<std::string>& companionSuffixes,
                                std::string& problem);

    // A folder `part` of the app's cache, for what can be made again when lost (the
    // driver's compiled shaders): $XDG_CACHE_HOME/NAME/part (an absolute one), else
    // $HOME/.cache/NAME/part, created with mode 0700 on the call. An empty text when there
    // is none or it cannot be made; that is only slower, so nothing is logged.
    static std::string cacheFolder(const std::string& part);

    // The --data-dir override; an empty text goes back to the default folder.
    static void setUserDataDir(std::string dir);
    // The name of the app's own folder in the platform's data folder, given by the app
    // before the first use: one word, no '/'.
    static void setFolderName(std::string name);
};

}  // namespace sl
