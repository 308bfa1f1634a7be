#pragma once
// The page out of sight (another tab or app, the screen off) or being left is, for the
// game, what going to the background is on a phone: the page's script calls
// stuntline_page_shown(0) and the window hears SDL_APP_WILLENTERBACKGROUND and
// SDL_APP_DIDENTERBACKGROUND at once, not at the next animation frame (a hidden page
// gets none, and may be frozen or killed without another). Their watch saves the
// progress, and the events pumped there and then interrupt the engine, which pauses a
// level. Shown again: the foreground events, heard with the next frame.
namespace sl {

class Window;

class PageLifecycle {
public:
    // Until forget(); only one window is watched.
    static void watch(Window& window);
    static void forget();
};

}  // namespace sl
