#pragma once
// Where a UI element sits in its parent's rectangle, with the usual semantics:
//   anchorMin / anchorMax  corners of the anchor rectangle, as fractions of the
//                          parent (0,0 bottom left, 1,1 top right); equal anchors pin
//                          the element to a point, different ones stretch it
//   pivot                  the element's own reference point (0,0 bottom left)
//   anchoredPosition       the pivot's offset from the anchor rectangle's point at
//                          the pivot fraction, in reference units, y up
//   sizeDelta              the size beyond the anchor rectangle's, in reference units
//                          (the plain size when the anchors meet)
// A component rather than fields of a drawn element: panels and groups that draw
// nothing still place their children. A UI object without one fills its parent.
// The object's position plays no part in UI placement; its z rotation and x/y scale
// turn and scale the placed rectangle about the pivot (see UiLayout).
#include "core/Reflect.h"
#include "ui/ScreenRect.h"
#include "ui/Vec2.h"

namespace sl {

class RectTransform : public Component {
    SL_COMPONENT(RectTransform)
public:
    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& anchoredPosition() const { return anchoredPosition_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    void setAnchors(const Vec2& min, const Vec2& max) { anchorMin_ = min, anchorMax_ = max; }
    void setPivot(const Vec2& pivot) { pivot_ = pivot; }
    void setAnchoredPosition(const Vec2& position) { anchoredPosition_ = position; }
    void setSizeDelta(const Vec2& size) { sizeDelta_ = size; }

    // The element's rectangle in window pixels, given its parent's and the canvas's
    // pixels per reference unit.
    ScreenRect place(const ScreenRect& parent, float scale) const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace sl
