#include "device/ScreenAwake.h"

#include <emscripten.h>

namespace sl {
namespace {

bool keeping = false;

}  // namespace

// The page's script (page.pre.js) holds the wake lock and asks again on coming back.
void ScreenAwake::keep(bool on) {
    if (on == keeping) return;
    keeping = on;
    EM_ASM({ if (Module.stuntlineKeepAwake) Module.stuntlineKeepAwake(!!$0); }, on);
}

bool ScreenAwake::kept() { return keeping; }

}  // namespace sl
