#pragma once
// Hands a checked link to whatever shows it: on the desktop the opener program (no
// shell, not waited for), in the browser a new tab. LinkOpener decides what may go.
#include <string>

namespace sl {

class LinkLauncher {
public:
    // False, with why in problem, when it could not be started.
    static bool launch(const std::string& program, const std::string& url, std::string& problem);
};

}  // namespace sl
