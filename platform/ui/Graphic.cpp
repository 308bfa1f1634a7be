/*
 * Multiplies colour and tint channel by channel, so a tint can fade a graphic too.
 */
#include "ui/Graphic.h"

namespace sl {

Color Graphic::drawColor() const {
    return Color{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

bool Graphic::takesPresses() const { return raycastTarget_ && enabled() && isLive(); }

}  // namespace sl
