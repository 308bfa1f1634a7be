#include "PageLifecycle.h"

#include <SDL.h>
#include <emscripten.h>

#include "render/Window.h"

namespace sl {
namespace {

Window* watched = nullptr;
bool hidden = false;

void push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);  // the suspend watch runs inside, before this returns
}

}  // namespace

void PageLifecycle::watch(Window& window) {
    watched = &window;
    hidden = false;
}

void PageLifecycle::forget() { watched = nullptr; }

}  // namespace sl

// Called by the page (page.pre.js) on visibilitychange, pagehide and pageshow; a
// repeat of the state it is in does nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void stuntline_page_shown(int shown) {
    using namespace sl;
    if (!watched || hidden == !shown) return;
    hidden = !shown;
    if (hidden) {
        push(SDL_APP_WILLENTERBACKGROUND);
        push(SDL_APP_DIDENTERBACKGROUND);
        watched->pumpEvents();
    } else {
        push(SDL_APP_WILLENTERFOREGROUND);
        push(SDL_APP_DIDENTERFOREGROUND);
    }
}
