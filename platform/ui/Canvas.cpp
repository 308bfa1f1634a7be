#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace sl {

SL_REGISTER_COMPONENT(Canvas)

void Canvas::reflect(ClassBuilder<Canvas>& c) {
    c.field("referenceResolution", &Canvas::referenceResolution_).field("matchWidthOrHeight", &Canvas::match_);
}

float Canvas::scaleFactor(float windowWidth, float windowHeight) const {
    const Vec2& ref = referenceResolution_;
    if (!(ref.x > 0 && ref.y > 0 && windowWidth > 0 && windowHeight > 0)) return 1;
    const float match = std::isfinite(match_) ? std::clamp(match_, 0.0f, 1.0f) : 0.0f;
    const float logWidth = std::log2(windowWidth / ref.x);
    const float logHeight = std::log2(windowHeight / ref.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace sl
