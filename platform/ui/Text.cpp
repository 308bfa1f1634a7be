/*
 * Registers the text component and ties its content, font, outline and layout fields to named
 * entries, after passing the builder through reflectGraphic.
 */
#include "ui/Text.h"

#include "core/ClassBuilder.h"

namespace sl {

SL_REGISTER_COMPONENT(Text)

void Text::reflect(ClassBuilder<Text>& c) {
    reflectGraphic(c);
    c.field("text", &Text::text_).field("fontSize", &Text::fontSize_).field("alignment", &Text::alignment_)
        .field("outlineColor", &Text::outlineColor_)
        .field("outlineWidth", &Text::outlineWidth_)
        .field("fixedDigits", &Text::fixedDigits_)
        .field("wrap", &Text::wrap_);
}

}  // namespace sl
