#include "ui/Button.h"

#include "store/StoreBatch.h"
#include "ui/Image.h"

namespace sl {

SL_REGISTER_COMPONENT(Button)

void Button::reflect(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable_)
        .field("onClick", &Button::onClick_)
        .field("targetGraphic", &Button::targetGraphic_)
        .field("normalColor", &Button::normalColor_)
        .field("highlightedColor", &Button::highlightedColor_)
        .field("pressedColor", &Button::pressedColor_)
        .field("disabledColor", &Button::disabledColor_)
        .op("press", &Button::press);
}

bool Button::press() {
    if (!acceptsPresses()) return false;
    StoreBatch step;  // what one press changes in the progress store is saved as one
    for (auto& binding : onClick_) binding.invoke();
    return true;
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    applyTint();
}

Image* Button::targetImage() const {
    if (targetGraphic_) return targetGraphic_.get();
    return gameObject() ? gameObject()->getComponent<Image>() : nullptr;
}

ButtonState Button::state() const {
    if (!interactable_) return ButtonState::Disabled;
    if (pointerDown_ && pointerInside_) return ButtonState::Pressed;
    if (pointerInside_) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

Color Button::stateColor() const {
    switch (state()) {
        case ButtonState::Disabled: return disabledColor_;
        case ButtonState::Pressed: return pressedColor_;
        case ButtonState::Highlighted: return highlightedColor_;
        case ButtonState::Normal: break;
    }
    return normalColor_;
}

void Button::setPointerInside(bool inside) {
    pointerInside_ = inside;
    applyTint();
}

void Button::setPointerDown(bool down) {
    pointerDown_ = down;
    applyTint();
}

void Button::onEnable() { applyTint(); }

// A button that goes away forgets its pointer; it shows normal, or disabled.
void Button::onDisable() {
    pointerInside_ = pointerDown_ = false;
    applyTint();
}

void Button::applyTint() {
    if (Image* image = targetImage()) image->setTint(stateColor());
}

}  // namespace sl
