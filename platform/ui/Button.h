#pragma once
// A UI button: when pressed while interactable, runs its bound operations in order.
//
// It tints its target Image (by default the Image on its own object) for its state:
//   disabled     not interactable
//   pressed      a pointer went down on it and is still over it
//   highlighted  the mouse is over it (fingers do not hover)
//   normal       otherwise
// The tint changes at once (no fade). Pointer state comes from UiInput.
//
// Every pointer is its own. Each pointer that went down on the button holds it until
// it lifts; while one of them is over it, the button is held (held()). Several
// fingers may hold one button: it stays held until the last of them lets go, and
// that hold clicks once, when it ends, if any of its pointers came up over it.
// A button going away (deactivated, switched off, made non-interactable) lets go of
// every pointer, and a pointer that held it before clicks nothing.
#include <vector>

#include <glm/vec2.hpp>

#include "core/Handle.h"
#include "core/OperationBinding.h"
#include "core/Reflect.h"
#include "ui/PointerId.h"

namespace sl {

class Image;

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

// A pointer that went down on a button and has not lifted yet.
struct PointerHold {
    PointerId pointer = mousePointer;
    bool over = true;         // the pointer is over the button now
    glm::vec2 fromCenter{0};  // where it is, in window pixels from the button's shown centre
    // Degrees it has gone round that centre since it went down, clockwise on screen,
    // move by move (so a full circle counts 360); moves onto or off the centre itself
    // (within a pixel), where the angle means nothing, do not count.
    float turn = 0;
};

class Button : public Component {
    SL_COMPONENT(Button)
public:
    bool interactable() const { return interactable_; }
    // Live, switched on and interactable: what a press needs.
    bool acceptsPresses() const { return isLive() && enabled() && interactable_; }
    void setInteractable(bool on);
    const std::vector<OperationBinding>& onClick() const { return onClick_; }
    // For UI that code builds (an SDK's own screens); scenes bind in their data.
    void addOnClick(OperationBinding binding) { onClick_.push_back(std::move(binding)); }
    // A press: ignored unless the button is live and interactable.
    bool press();

    Image* targetImage() const;
    ButtonState state() const;
    Color stateColor() const;  // the tint of the current state

    // Pointer state, from UiInput.
    void setPointerInside(bool inside);  // the mouse hovers over it
    void holdPointer(PointerId pointer, glm::vec2 fromCenter);
    // Ignored for a pointer that does not hold it.
    void movePointer(PointerId pointer, bool over, glm::vec2 fromCenter);
    // The pointer lifted, over the button or not; true when that ends a hold that clicks.
    bool releasePointer(PointerId pointer, bool over);
    const std::vector<PointerHold>& holds() const { return holds_; }
    const PointerHold* holdOf(PointerId pointer) const;
    // Takes presses, and a pointer holding it is over it: what a held control needs.
    bool held() const;

    void onEnable() override;
    void onDisable() override;
    // Keeps the tint and the holds right when interactable is written through reflection.
    void update() override;

private:
    void applyTint();
    void letGo();
    bool anyHoldOver() const;
    std::vector<PointerHold>::iterator findHold(PointerId pointer);

    bool interactable_ = true;
    std::vector<OperationBinding> onClick_;
    Handle<Image> targetGraphic_;
    Color normalColor_{1, 1, 1, 1};
    Color highlightedColor_{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor_{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor_{0.784f, 0.784f, 0.784f, 0.502f};
    bool pointerInside_ = false;
    std::vector<PointerHold> holds_;
    bool clickEarned_ = false;  // a pointer of the current hold came up over it
};

}  // namespace sl
