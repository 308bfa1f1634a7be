#include "ui/RectTransform.h"

#include "core/ClassBuilder.h"
#include "ui/Vec2Codec.h"

namespace sl {

SL_REGISTER_COMPONENT(RectTransform)

void RectTransform::reflect(ClassBuilder<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_)
        .field("sizeDelta", &RectTransform::sizeDelta_);
}

// Worked in the element's y-up terms, measured from the parent's bottom edge, then
// turned into the window's y-down pixels.
ScreenRect RectTransform::place(const ScreenRect& parent, float scale) const {
    const float left = parent.x + anchorMin_.x * parent.width;
    const float right = parent.x + anchorMax_.x * parent.width;
    const float low = anchorMin_.y * parent.height;   // up from the parent's bottom
    const float high = anchorMax_.y * parent.height;

    const float width = (right - left) + sizeDelta_.x * scale;
    const float height = (high - low) + sizeDelta_.y * scale;
    const float pivotX = left + (right - left) * pivot_.x + anchoredPosition_.x * scale;
    const float pivotUp = low + (high - low) * pivot_.y + anchoredPosition_.y * scale;

    const float top = parent.bottom() - (pivotUp + height * (1 - pivot_.y));
    return ScreenRect{pivotX - width * pivot_.x, top, width, height};
}

}  // namespace sl
