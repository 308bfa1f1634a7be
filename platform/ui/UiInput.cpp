/*
 * Turns pointer events into hold, move, release, hover and press calls on buttons. A down, an up
 * or a tracked move lays the UI out afresh and hit tests the point. down_ remembers, per pointer,
 * the button it went down on and its latest position, so that button keeps getting the pointer's
 * moves wherever it goes until it lifts. hovered_ is separate and follows the mouse.
 */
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

// Offset in window pixels from the button's shown centre, y down. It is zero when the layout has
// no element for the button, as when its object was hidden during the press.
glm::vec2 UiInput::fromCenter(const UiLayout& layout, const Button& button, float x, float y) {
    const UiElement* e = layout.find(*button.gameObject());
    return e ? glm::vec2(x, y) - e->screenCenter() : glm::vec2(0);
}

UiHit UiInput::pointerDown(float x, float y, PointerId pointer) {
    if (const auto was = down_.find(pointer); was != down_.end()) {
        if (Button* b = was->second.button.get()) b->releasePointer(pointer, false);
        down_.erase(was);
    }
    const UiLayout l = layout();
    const UiHit hit = l.hitTest(x, y);
    if (pointer == mousePointer) hover(hit.button.get());
    if (Button* b = hit.button.get()) b->holdPointer(pointer, fromCenter(l, *b, x, y));
    // Recorded even when no button was hit, so downAt() and later moves know that the pointer is
    // down.
    down_[pointer] = {hit.button, {x, y}};
    return hit;
}

UiHit UiInput::pointerUp(float x, float y, PointerId pointer) {
    Handle<Button> held;
    if (const auto was = down_.find(pointer); was != down_.end()) {
        held = was->second.button;
        // Erased before the hover, release and press calls below, so code they run already finds
        // this pointer up.
        down_.erase(was);
    }
    const UiHit hit = layout().hitTest(x, y);
    if (pointer == mousePointer) hover(hit.button.get());
    // Being over the same button is passed in but does not settle it: press() runs when
    // releasePointer() returns true.
    if (Button* b = held.get())
        if (b->releasePointer(pointer, b == hit.button.get())) b->press();
    return hit;
}

void UiInput::pointerMove(float x, float y, PointerId pointer) {
    const auto down = down_.find(pointer);
    if (down == down_.end() && pointer != mousePointer) return;
    const UiLayout l = layout();
    const UiHit hit = l.hitTest(x, y);
    if (pointer == mousePointer) hover(hit.button.get());
    if (down == down_.end()) return;
    down->second.at = {x, y};
    if (Button* b = down->second.button.get()) b->movePointer(pointer, b == hit.button.get(), fromCenter(l, *b, x, y));
}

void UiInput::pointerLeave() { hover(nullptr); }

UiHit UiInput::click(float x, float y, PointerId pointer) {
    const UiHit hit = pointerDown(x, y, pointer);
    pointerUp(x, y, pointer);
    if (pointer == mousePointer) pointerLeave();
    return hit;
}

void UiInput::cancelAll() {
    for (const auto& [pointer, down] : down_)
        if (Button* b = down.button.get()) b->releasePointer(pointer, false);
    down_.clear();
    pointerLeave();
}

std::optional<glm::vec2> UiInput::downAt(PointerId pointer) const {
    const auto down = down_.find(pointer);
    if (down == down_.end()) return std::nullopt;
    return down->second.at;
}

void UiInput::hover(Button* button) {
    Button* previous = hovered_.get();
    if (previous == button) return;
    if (previous) previous->setPointerInside(false);
    hovered_ = button;
    if (button) button->setPointerInside(true);
}

}  // namespace sl
