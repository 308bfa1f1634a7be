/*
 * Computes how many pixels one reference unit takes, from the area's size and the canvas's
 * settings.
 */
#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "ui/Vec2Codec.h"

namespace sl {

SL_REGISTER_COMPONENT(Canvas)

void Canvas::reflect(ClassBuilder<Canvas>& c) {
    c.field("referenceResolution", &Canvas::referenceResolution_)
        .field("matchWidthOrHeight", &Canvas::match_)
        .field("screenMatchMode", &Canvas::mode_);
}

float Canvas::scaleFactor(float width, float height) const {
    const Vec2& ref = referenceResolution_;
    // Written as a negated test so that NaN sizes also give 1.
    if (!(ref.x > 0 && ref.y > 0 && width > 0 && height > 0)) return 1;
    if (mode_ == ScreenMatchMode::Expand) return std::min(width / ref.x, height / ref.y);
    const float match = std::isfinite(match_) ? std::clamp(match_, 0.0f, 1.0f) : 0.0f;
    const float logWidth = std::log2(width / ref.x);
    const float logHeight = std::log2(height / ref.y);
    // For 2560 by 720 against 1280 by 720, match 0.5 blends logs 1 and 0 into 0.5, a scale of
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace sl
