#include "input/BackKey.h"

#include <SDL2/SDL.h>

#include "render/Window.h"
#include "ui/BackButton.h"
#include "ui/UiInput.h"

namespace sl {

namespace {

bool isBack(const SDL_KeyboardEvent& key) {
    return key.keysym.scancode == SDL_SCANCODE_ESCAPE || key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
           key.keysym.sym == SDLK_AC_BACK;
}

}  // namespace

BackKey::BackKey(Window& window, UiInput& ui) : window_(window) {
    // Android's Back key comes to the game as a key (SDLK_AC_BACK) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    connection_ = window.events().connect([&ui](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat && isBack(e.key)) BackButton::pressTopmost(ui.layout());
    });
}

BackKey::~BackKey() = default;

}  // namespace sl
