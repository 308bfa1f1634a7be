#include "device/RumbleHaptics.h"

#include <SDL.h>

namespace sl {

void RumbleHaptics::pulse(double strength, int milliseconds) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;  // no pad can be open
    // The heavy motor carries the strength; the light one adds a little bite.
    const auto heavy = Uint16(strength * 0xFFFF);
    const auto light = Uint16(strength * 0.5 * 0xFFFF);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Only pads already open: finding one does not open it.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad) SDL_GameControllerRumble(pad, heavy, light, Uint32(milliseconds));
    }
}

}  // namespace sl
