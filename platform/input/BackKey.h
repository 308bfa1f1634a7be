#pragma once
// The back request from the window's keyboard: Esc on a desktop, the Back key on
// Android (SDL_SCANCODE_AC_BACK). Each press (not its auto-repeat) presses the current
// screen's back control (BackButton::pressTopmost) at once, in the frame's input phase
// like a tap.
#include "core/Connection.h"
namespace sl {

class UiInput;
class Window;

class BackKey {
public:
    BackKey(Window& window, UiInput& ui);
    ~BackKey();
    BackKey(const BackKey&) = delete;
    BackKey& operator=(const BackKey&) = delete;

private:
    Window& window_;
    Connection connection_;
};

}  // namespace sl
