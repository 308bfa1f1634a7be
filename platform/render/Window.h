#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core, forward-compatible context, or
// an OpenGL ES 3.0 one as on a phone (24-bit depth, double buffered, resizable).
// Closing it asks the application to quit. Other layers (input) listen to every SDL
// event through events().
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "core/Signal.h"

union SDL_Event;
struct SDL_Window;

namespace sl {

// Which GL the window's context speaks. Mesa gives ES 3.0 on X through EGL:
// SDL_VIDEO_X11_FORCE_EGL=1 MESA_GLES_VERSION_OVERRIDE=3.0.
enum class GlApi { Desktop, Es };

class Window {
public:
    // Null, with the reason in error, when there is no display or no GL 3.3 (ES 3.0).
    static std::unique_ptr<Window> open(int width, int height, GlApi api, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles what is waiting; a close request calls Application::quit().
    void pumpEvents();
    // The drawable size in pixels (larger than the window size on high-DPI screens).
    glm::ivec2 pixelSize() const;
    void present();
    bool closeRequested() const { return closeRequested_; }
    Signal<const SDL_Event&>& events() { return events_; }

private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    Signal<const SDL_Event&> events_;
    bool closeRequested_ = false;
};

}  // namespace sl
