#include "input/PointerInput.h"

#include <SDL2/SDL.h>

#include "render/Window.h"
#include "ui/UiInput.h"

namespace sl {

PointerInput::PointerInput(Window& window, UiInput& ui) : window_(window) {
    const glm::ivec2 size = window.pixelSize();
    ui.setWindowSize(float(size.x), float(size.y));
    connection_ = window.events().connect([&ui, &window](const SDL_Event& e) {
        const glm::ivec2 pixels = window.pixelSize();
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ui.setWindowSize(float(pixels.x), float(pixels.y));
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) ui.pointerLeave();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) ui.pointerMove(float(e.motion.x), float(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    ui.pointerDown(float(e.button.x), float(e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    ui.pointerUp(float(e.button.x), float(e.button.y));
                break;
            case SDL_FINGERDOWN: ui.pointerDown(e.tfinger.x * pixels.x, e.tfinger.y * pixels.y); break;
            case SDL_FINGERMOTION: ui.pointerMove(e.tfinger.x * pixels.x, e.tfinger.y * pixels.y); break;
            case SDL_FINGERUP:
                ui.pointerUp(e.tfinger.x * pixels.x, e.tfinger.y * pixels.y);
                ui.pointerLeave();
                break;
            default: break;
        }
    });
}

PointerInput::~PointerInput() { window_.events().disconnect(connection_); }

}  // namespace sl
