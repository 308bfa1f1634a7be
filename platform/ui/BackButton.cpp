/*
 * Finds the back control to press by walking the laid-out elements from last to first, since later
 * ones lie on top.
 */
#include "ui/BackButton.h"

#include "core/ClassBuilder.h"
#include "ui/Button.h"
#include "ui/UiLayout.h"

namespace sl {

SL_REGISTER_COMPONENT(BackButton)

void BackButton::reflect(ClassBuilder<BackButton>&) {}

Button* BackButton::pressTopmost(const UiLayout& layout) {
    const auto& elements = layout.elements();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        const BackButton* mark = e->object->getComponent<BackButton>();
        if (!mark || !mark->enabled() || !mark->isLive()) continue;
        // A marked element without a pressable button is passed over, and the search continues
        // beneath it.
        if (Button* button = layout.pressableButton(*e)) {
            button->press();
            return button;
        }
    }
    return nullptr;
}

}  // namespace sl
