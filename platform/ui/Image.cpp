/*
 * Exposes an image's settings to reflection and limits its fill amount.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"

namespace sl {

SL_REGISTER_COMPONENT(Image)

void Image::reflect(ClassBuilder<Image>& c) {
    reflectGraphic(c);
    c.field("sprite", &Image::sprite_).field("fillMethod", &Image::fillMethod_).field("fillAmount", &Image::fillAmount_)
        .field("hidesBeneath", &Image::hidesBeneath_);
}

// NaN needs its own test because std::clamp would pass it through; infinities clamp to 0 or 1.
float Image::clampFill(float amount) { return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace sl
