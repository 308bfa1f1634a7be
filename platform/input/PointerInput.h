#pragma once
// Mouse and touch from the window, to the UI: the mouse's left button and each finger
// (by SDL's finger id) are pointers of their own. Touch positions arrive as fractions
// of the window and are scaled to its pixels. When the window loses focus, is
// minimised or hidden, or the app goes to the background, every pointer is cancelled.
#include "core/Connection.h"

namespace sl {

class UiInput;
class Window;

class PointerInput {
public:
    PointerInput(Window& window, UiInput& ui);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

private:
    Window& window_;
    Connection connection_;
};

}  // namespace sl
