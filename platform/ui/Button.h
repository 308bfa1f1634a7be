#pragma once
// A UI button: when pressed while interactable, runs its bound operations in order.
//
// It tints its target Image (by default the Image on its own object) for its state:
//   disabled     not interactable
//   pressed      a pointer went down on it and is still over it
//   highlighted  a pointer is over it
//   normal       otherwise
// The tint changes at once (no fade). Pointer state comes from UiInput.
#include <vector>

#include "core/Handle.h"
#include "core/OperationBinding.h"
#include "core/Reflect.h"

namespace sl {

class Image;

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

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

    // Pointer state, from UiInput. Going away (deactivated, disabled) drops it, which
    // cancels a click in progress.
    void setPointerInside(bool inside);
    void setPointerDown(bool down);
    bool pointerDown() const { return pointerDown_; }

    void onEnable() override;
    void onDisable() override;
    // Keeps the tint right when interactable is written through reflection.
    void update() override { applyTint(); }

private:
    void applyTint();

    bool interactable_ = true;
    std::vector<OperationBinding> onClick_;
    Handle<Image> targetGraphic_;
    Color normalColor_{1, 1, 1, 1};
    Color highlightedColor_{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor_{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor_{0.784f, 0.784f, 0.784f, 0.502f};
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace sl
