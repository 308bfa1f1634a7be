/*
 * Chooses the part of the window that the game fills.
 */
#include "ui/GameArea.h"

#include <cmath>

namespace sl {

ScreenRect GameArea::of(float windowWidth, float windowHeight) {
    if (!(windowWidth > 0 && windowHeight > 0)) return {};
    if (windowHeight <= windowWidth) return {0, 0, windowWidth, windowHeight};
    // A 900x1600 window gives a band 506 high, starting at 547.
    const float band = std::round(windowWidth / landscapeAspect);
    return {0, std::floor((windowHeight - band) / 2), windowWidth, band};
}

}  // namespace sl
