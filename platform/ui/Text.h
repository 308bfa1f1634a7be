#pragma once
// A line or block of text in the UI font, placed in its rectangle by its alignment.
// Texts let presses through unless raycastTarget is set: a button's label must not
// keep the press from the button. A text may carry an outline (drawn by the renderer
// round every glyph, so it reads over any background) and fixed-width digits (every
// digit takes the widest digit's advance, so a running number does not jitter), and
// may wrap its lines to its rectangle's width.
#include <string>
#include <utility>

#include "core/EnumNames.h"
#include "core/Reflect.h"
#include "ui/Graphic.h"

namespace sl {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::UpperLeft, "upper-left"},       {TextAlignment::UpperCenter, "upper-center"},
        {TextAlignment::UpperRight, "upper-right"},     {TextAlignment::MiddleLeft, "middle-left"},
        {TextAlignment::MiddleCenter, "middle-center"}, {TextAlignment::MiddleRight, "middle-right"},
        {TextAlignment::LowerLeft, "lower-left"},       {TextAlignment::LowerCenter, "lower-center"},
        {TextAlignment::LowerRight, "lower-right"},
    };
};

class Text : public Graphic {
    SL_COMPONENT(Text)
public:
    Text() : Graphic(Color{0.196f, 0.196f, 0.196f, 1}, false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // Transparent: no outline. The width is in canvas units, scaled with the text.
    const Color& outlineColor() const { return outlineColor_; }
    void setOutlineColor(const Color& color) { outlineColor_ = color; }
    float outlineWidth() const { return outlineWidth_; }
    void setOutlineWidth(float width) { outlineWidth_ = width; }
    bool fixedDigits() const { return fixedDigits_; }
    void setFixedDigits(bool on) { fixedDigits_ = on; }
    // A line wider than the rectangle breaks at its spaces (a word wider still stays whole).
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 3;
    bool fixedDigits_ = false;
    bool wrap_ = false;
};

}  // namespace sl
