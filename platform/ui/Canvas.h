#pragma once
// The root of a UI tree. Its object fills the window; everything below it is laid
// out in reference units, which the canvas scales to the window:
//
//   scale = 2 ^ lerp(log2(width / refWidth), log2(height / refHeight), match)
//
// match 0 keeps the reference width across the window, 1 keeps its height, and values
// between blend the two in log space (so 0.5 treats a window twice as wide and half as
// high as unscaled). The default 1 suits a landscape game: a phone wider than 16:9
// gains room at the sides and nothing is squeezed vertically.
//
// Canvases draw in scene order, a later one over an earlier one. A Canvas below
// another canvas's object is laid out as an ordinary element of the outer one.
#include "core/Reflect.h"
#include "ui/Vec2Codec.h"

namespace sl {

class Canvas : public Component {
    SL_COMPONENT(Canvas)
public:
    const Vec2& referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(const Vec2& size) { referenceResolution_ = size; }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match) { match_ = match; }

    // Window pixels per reference unit; 1 for an empty window or a reference size
    // that is not positive.
    float scaleFactor(float windowWidth, float windowHeight) const;

private:
    Vec2 referenceResolution_{1280, 720};
    float match_ = 1;
};

}  // namespace sl
