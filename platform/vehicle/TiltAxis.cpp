#include "vehicle/TiltAxis.h"

#include <SDL2/SDL_video.h>

namespace sl {

DisplayTurn TiltAxis::fromSdl(int orientation) {
    switch (orientation) {
        case SDL_ORIENTATION_PORTRAIT: return DisplayTurn::Portrait;
        case SDL_ORIENTATION_LANDSCAPE: return DisplayTurn::Landscape;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return DisplayTurn::LandscapeFlipped;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return DisplayTurn::PortraitFlipped;
        default: return DisplayTurn::Unknown;
    }
}

float TiltAxis::towardsRight(DisplayTurn turn, float x, float y) {
    // The reading points up, away from the ground: with the picture's right edge
    // lower, it leans towards the picture's left. So the steer is minus the reading
    // along the picture's right, which is the device's +x upright, -y in landscape
    // (the device's right edge up), +y in landscape flipped and -x upside down.
    switch (turn) {
        case DisplayTurn::Portrait: return -x;
        case DisplayTurn::PortraitFlipped: return x;
        case DisplayTurn::LandscapeFlipped: return -y;
        case DisplayTurn::Landscape:
        case DisplayTurn::Unknown: return y;
    }
    return y;
}

}  // namespace sl
