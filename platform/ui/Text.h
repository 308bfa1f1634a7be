#pragma once
// A line or block of text in the UI font, placed in its rectangle by its alignment.
// Texts let presses through unless raycastTarget is set: a button's label must not
// keep the press from the button.
#include <string>
#include <utility>

#include "core/EnumCodec.h"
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

private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

}  // namespace sl
