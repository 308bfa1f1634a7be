#pragma once
// Where in the window the game shows: the 3D view and every canvas are drawn in this
// rectangle, and pointer positions are hit tested against what is laid out in it.
//
// The game is landscape. A window at least as wide as high is all game area. A window
// taller than wide (a phone held upright) shows the landscape game fitted across its
// width in a centred 16:9 band, with black bars above and below, rather than a
// squeezed or cut-off one. The band lies on whole pixels, so the GL viewport and the
// UI agree exactly.
#include "ui/ScreenRect.h"

namespace sl {

class GameArea {
public:
    // The shape of the band in an upright window.
    static constexpr float landscapeAspect = 16.0f / 9.0f;

    // In window pixels from the top left; empty for an empty window.
    static ScreenRect of(float windowWidth, float windowHeight);
};

}  // namespace sl
