#pragma once
// The root of a UI tree. Its object fills the game's area of the window (see
// GameArea); everything below it is laid out in reference units, which the canvas
// scales to that area. screenMatchMode says how:
//
//   "matchWidthOrHeight" (the default):
//     scale = 2 ^ lerp(log2(width / refWidth), log2(height / refHeight), match)
//     match 0 keeps the reference width across the area, 1 keeps its height, and
//     values between blend the two in log space (so 0.5 treats an area twice as
//     wide and half as high as unscaled).
//   "expand":
//     scale = min(width / refWidth, height / refHeight)
//     the whole reference rectangle always fits: a screen wider than the reference
//     gains room at the sides, a taller one (a 4:3 tablet) above and below, and
//     nothing laid out for the reference is ever cut off. The game's canvases use it.
//
// Canvases draw in scene order, a later one over an earlier one. A Canvas below
// another canvas's object is laid out as an ordinary element of the outer one.
#include <utility>

#include "core/EnumNames.h"
#include "core/Reflect.h"
#include "ui/Vec2.h"

namespace sl {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::pair<ScreenMatchMode, const char*> values[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "matchWidthOrHeight"},
        {ScreenMatchMode::Expand, "expand"},
    };
};

class Canvas : public Component {
    SL_COMPONENT(Canvas)
public:
    const Vec2& referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(const Vec2& size) { referenceResolution_ = size; }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match) { match_ = match; }
    ScreenMatchMode screenMatchMode() const { return mode_; }
    void setScreenMatchMode(ScreenMatchMode mode) { mode_ = mode; }

    // Pixels per reference unit for an area of this size; 1 for an empty area or a
    // reference size that is not positive.
    float scaleFactor(float width, float height) const;

private:
    Vec2 referenceResolution_{1280, 720};
    float match_ = 1;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
};

}  // namespace sl
