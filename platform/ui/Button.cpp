/*
 * Tracks the pointers on a button, derives its state from them and tints the target image to
 * match. A pointer enters through holdPointer, is followed by movePointer and leaves through
 * releasePointer, which reports whether the hold clicks but doesn't call press itself. The tint is
 * derived afresh from interactable_, holds_ and pointerInside_, so code that changes any of these
 * calls applyTint afterwards.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/ClassBuilder.h"
#include "store/StoreBatch.h"
#include "ui/Image.h"

namespace sl {

SL_REGISTER_COMPONENT(Button)

namespace {

// Clockwise from straight up on screen, or none on the centre, where it means nothing.
std::optional<float> aim(glm::vec2 fromCenter) {
    // Compares the squared distance, so anything less than one pixel from the centre has no angle.
    if (fromCenter.x * fromCenter.x + fromCenter.y * fromCenter.y < 1) return std::nullopt;
    // Window y grows downwards, hence the minus: straight up gives 0, right gives 90 and left
    // gives -90.
    return std::atan2(fromCenter.x, -fromCenter.y) * float(180 / M_PI);
}

// Brings an angle into -180 up to but not including 180, the short way round. Going from 170 to
// -170 gives -340, which becomes 20.
float wrapDegrees(float a) { return a - 360 * std::floor((a + 180) / 360); }

}  // namespace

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
    // Must outlive the loop, so that it spans every binding.
    StoreBatch step;  // what one press changes in the progress store is saved as one
    for (auto& binding : onClick_) binding.invoke();
    return true;
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Forgetting the holds means a finger that lifts later finds none and can't click, even if the
    // button is interactable again by then.
    if (!on) letGo();
    applyTint();
}

Image* Button::targetImage() const {
    if (targetGraphic_) return targetGraphic_.get();
    return gameObject() ? gameObject()->getComponent<Image>() : nullptr;
}

ButtonState Button::state() const {
    // The order sets the priority: disabled wins over pressed, and pressed over highlighted.
    if (!interactable_) return ButtonState::Disabled;
    if (anyHoldOver()) return ButtonState::Pressed;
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

std::vector<PointerHold>::iterator Button::findHold(PointerId pointer) {
    return std::find_if(holds_.begin(), holds_.end(), [pointer](const PointerHold& h) { return h.pointer == pointer; });
}

const PointerHold* Button::holdOf(PointerId pointer) const {
    for (const PointerHold& h : holds_)
        if (h.pointer == pointer) return &h;
    return nullptr;
}

// A button that takes no presses takes no holds either.
void Button::holdPointer(PointerId pointer, glm::vec2 fromCenter) {
    // A repeated press by the same pointer is dropped, which keeps one entry per pointer and
    // preserves its accumulated turn.
    if (!interactable_ || holdOf(pointer)) return;
    holds_.push_back({pointer, true, fromCenter});
    applyTint();
}

void Button::movePointer(PointerId pointer, bool over, glm::vec2 fromCenter) {
    const auto h = findHold(pointer);
    if (h == holds_.end()) return;
    const std::optional<float> from = aim(h->fromCenter), to = aim(fromCenter);
    // Adds the signed step since the last move, so turning back subtracts. A step of half a circle
    // or more is read as the shorter way round.
    if (from && to) h->turn += wrapDegrees(*to - *from);
    h->over = over;
    h->fromCenter = fromCenter;
    applyTint();
}

bool Button::releasePointer(PointerId pointer, bool over) {
    const auto h = findHold(pointer);
    if (h == holds_.end()) return false;
    holds_.erase(h);
    // Remembers a good release until the last pointer lifts. If finger A lifts over the button and
    // then B lifts off it, A's release returns false and B's returns true.
    clickEarned_ = clickEarned_ || over;
    const bool clicks = holds_.empty() && clickEarned_;
    if (holds_.empty()) clickEarned_ = false;
    applyTint();
    return clicks;
}

bool Button::anyHoldOver() const {
    return std::any_of(holds_.begin(), holds_.end(), [](const PointerHold& h) { return h.over; });
}

bool Button::held() const { return acceptsPresses() && anyHoldOver(); }

void Button::letGo() {
    holds_.clear();
    clickEarned_ = false;
}

void Button::onEnable() { applyTint(); }

// A button that goes away forgets its pointers; it shows normal, or disabled.
void Button::onDisable() {
    pointerInside_ = false;
    letGo();
    applyTint();
}

void Button::update() {
    // A reflected write to interactable_ bypasses setInteractable, so its cleanup is repeated
    // here.
    if (!interactable_) letGo();
    applyTint();
}

void Button::applyTint() {
    if (Image* image = targetImage()) image->setTint(stateColor());
}

}  // namespace sl
