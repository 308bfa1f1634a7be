#include "ui/Button.h"

namespace sl {

SL_REGISTER_COMPONENT(Button)

void Button::reflect(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable_).field("onClick", &Button::onClick_).op("press", &Button::press);
}

bool Button::press() {
    if (!isLive() || !enabled() || !interactable_) return false;
    for (auto& binding : onClick_) binding.invoke();
    return true;
}

}  // namespace sl
