// The browser's side of LinkLauncher.h: the link opens in a new tab, which
// gets no handle back to the game's page.
#include "device/LinkLauncher.h"

#include <emscripten.h>

namespace sl {

bool LinkLauncher::launch(const std::string&, const std::string& url, std::string&) {
    // With noopener the browser returns no window even when the tab opens, so there
    // is nothing to check; a blocked pop-up is the player's choice.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace sl
