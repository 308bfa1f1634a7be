#include "ui/UiInput.h"

#include "ui/Button.h"

namespace sl {

UiInput::UiInput(const Engine& engine, float windowWidth, float windowHeight)
    : engine_(engine), width_(windowWidth), height_(windowHeight) {}

void UiInput::setWindowSize(float width, float height) {
    width_ = width;
    height_ = height;
}

UiLayout UiInput::layout() const { return UiLayout::compute(engine_, width_, height_); }

UiHit UiInput::pointerDown(float x, float y) {
    const UiHit hit = layout().hitTest(x, y);
    if (Button* previous = pressed_.get()) previous->setPointerDown(false);
    pressed_ = hit.button;
    hover(hit.button.get());
    if (Button* b = hit.button.get()) b->setPointerDown(true);
    return hit;
}

UiHit UiInput::pointerUp(float x, float y) {
    const UiHit hit = layout().hitTest(x, y);
    Button* pressed = pressed_.get();
    pressed_.reset();
    hover(hit.button.get());
    if (pressed) {
        const bool held = pressed->pointerDown();  // false when it went away meanwhile
        pressed->setPointerDown(false);
        if (held && pressed == hit.button.get()) pressed->press();
    }
    return hit;
}

void UiInput::pointerMove(float x, float y) { hover(layout().hitTest(x, y).button.get()); }

void UiInput::pointerLeave() { hover(nullptr); }

UiHit UiInput::click(float x, float y) {
    const UiHit hit = pointerDown(x, y);
    pointerUp(x, y);
    pointerLeave();
    return hit;
}

void UiInput::hover(Button* button) {
    Button* previous = hovered_.get();
    if (previous == button) return;
    if (previous) previous->setPointerInside(false);
    hovered_ = button;
    if (button) button->setPointerInside(true);
}

}  // namespace sl
