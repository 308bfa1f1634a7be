/*
 * Translates the window's SDL events into pointer calls on the UI. The constructor gives the UI
 * its first size and then subscribes one handler, which does all later work: it cancels pointers
 * on an interruption, then sorts the event by type. Mouse and finger events pass a filter first,
 * so that one physical pointer is reported once.
 */
#include "input/PointerInput.h"

#include <SDL2/SDL.h>

#include "render/Window.h"
#include "ui/UiInput.h"

namespace sl {

namespace {

// SDL's stand-ins, mouse events made from touches and touches made from the mouse,
// would count one pointer twice.
bool realMouse(Uint32 which) { return which != SDL_TOUCH_MOUSEID; }
bool realFinger(const SDL_TouchFingerEvent& f) { return f.touchId != SDL_MOUSE_TOUCHID; }

}  // namespace

PointerInput::PointerInput(Window& window, UiInput& ui) : window_(window) {
    // The UI needs a size at once, since no size event may come until the window changes.
    const glm::ivec2 size = window.pixelSize();
    ui.setWindowSize(float(size.x), float(size.y));
    // The handler holds ui and window by reference, so both must outlive the connection.
    connection_ = window.events().connect([&ui, &window](const SDL_Event& e) {
        // Read anew for each event, so a touch after a resize is scaled by the current size: x 0.5
        // in a window 1080 pixels wide becomes 540.
        const glm::ivec2 pixels = window.pixelSize();
        const auto fingerX = [&] { return e.tfinger.x * float(pixels.x); };
        const auto fingerY = [&] { return e.tfinger.y * float(pixels.y); };
        // The lifts of fingers down now may never arrive: their touches end here.
        if (Window::interruptionOf(e).value_or(false)) ui.cancelAll();
        // An interruption does not consume its event, which still goes through this switch.
        switch (e.type) {
            case SDL_WINDOWEVENT:
                // SDL sends SIZE_CHANGED for resizes made by the program as well as by the user;
                // RESIZED would miss the former.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ui.setWindowSize(float(pixels.x), float(pixels.y));
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) ui.pointerLeave();
                break;
            case SDL_MOUSEMOTION:
                if (realMouse(e.motion.which)) ui.pointerMove(float(e.motion.x), float(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && realMouse(e.button.which))
                    ui.pointerDown(float(e.button.x), float(e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && realMouse(e.button.which))
                    ui.pointerUp(float(e.button.x), float(e.button.y));
                break;
            case SDL_FINGERDOWN:
                if (realFinger(e.tfinger)) ui.pointerDown(fingerX(), fingerY(), e.tfinger.fingerId);
                break;
            case SDL_FINGERMOTION:
                if (realFinger(e.tfinger)) ui.pointerMove(fingerX(), fingerY(), e.tfinger.fingerId);
                break;
            case SDL_FINGERUP:
                if (realFinger(e.tfinger)) ui.pointerUp(fingerX(), fingerY(), e.tfinger.fingerId);
                break;
            default: break;
        }
    });
}

PointerInput::~PointerInput() = default;

}  // namespace sl
