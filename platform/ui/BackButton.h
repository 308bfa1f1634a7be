#pragma once
// Marks its object's Button as the back control of the screen it belongs to. The
// back request (Esc, Android's Back key, the console's `key back`) presses the
// topmost back control a press could reach now, through the button's own bindings,
// exactly as a tap on it would: its click sound and its operation run. A back control
// that is hidden, disabled, not interactable or covered is never pressed; with none
// reachable the request does nothing.
//
// Which buttons are back controls is scene data: the scene puts this component on them.
#include "core/Reflect.h"

namespace sl {

class Button;
class UiLayout;

class BackButton : public Component {
    SL_COMPONENT(BackButton)
public:
    // Presses the topmost reachable back control of the layout; returns it, or null.
    static Button* pressTopmost(const UiLayout& layout);
};

}  // namespace sl
