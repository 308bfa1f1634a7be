#pragma once
// Opens a web link in the user's browser. Only http:// and https:// links get out:
// a link usually comes from game data or a remote config, and anything else
// (file:, javascript:, custom schemes) could run or reveal something on this machine.
#include <string>

#include "core/Signal.h"

namespace sl {

class LinkOpener {
public:
    // An empty link opens nothing ("No link to open" in the log). A link that is not
    // http(s), names no host, is longer than 2048 characters, or holds a space or a
    // control character is refused with an error naming it (its first 200 characters). An accepted link is announced on opened() and then, while
    // launching is enabled, handed to the opener program as its one argument (no
    // shell), without waiting for it. Returns whether the link was accepted.
    static bool open(const std::string& url);

    // Every accepted link, before it is launched.
    // The current engine's (only while there is one).
    static Signal<const std::string&>& opened();

    // The console and the tests turn launching off; opened() still fires. Both this
    // switch and the program belong to the current engine.
    static void setLaunchEnabled(bool enabled);
    static bool launchEnabled();

    // The program that opens links, looked up in PATH; "xdg-open" unless set.
    static void setOpenerProgram(std::string program);
};

}  // namespace sl
