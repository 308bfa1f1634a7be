/*
 * Calls SDL's screen saver switch only when the request differs from the last one, kept in a
 * process-wide flag.
 */
#include "device/ScreenAwake.h"

#include <SDL.h>

namespace sl {
namespace {

bool keeping = false;

}  // namespace

void ScreenAwake::keep(bool on) {
    if (on == keeping) return;
    keeping = on;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool ScreenAwake::kept() { return keeping; }

}  // namespace sl
