#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core, forward-compatible context, or
// an OpenGL ES 3.0 one as on a phone (24-bit depth, double buffered, resizable).
// Closing it asks the application to quit. Other layers (input) listen to every SDL
// event through events().
//
// Losing the focus, being minimised or hidden, or the app going to the background
// marks the engine interrupted (Engine::setInterrupted); gaining the focus, being
// restored or shown, or coming to the foreground ends it. These events are taken
// from the queue on the main thread like any other: on Android the loop is held while
// the app is in the background, so the game learns of it as it comes back, before
// its next frame, and finds itself paused then. (What must not wait that long, the
// progress on the disk, is done inside the system's callback: see SuspendWatch.)
#include <memory>
#include <optional>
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
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, GlApi api, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles what is waiting; a close request calls Application::quit().
    void pumpEvents();
    // The drawable size in pixels (larger than the window size on high-DPI screens).
    glm::ivec2 pixelSize() const;
    // SDL's id of the window, which its events carry.
    unsigned id() const;
    void present();
    bool closeRequested() const { return closeRequested_; }
    Signal<const SDL_Event&>& events() { return events_; }
    // Whether the event interrupts the application (true), ends an interruption
    // (false) or neither (empty).
    static std::optional<bool> interruptionOf(const SDL_Event& e);

private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    Signal<const SDL_Event&> events_;
    bool closeRequested_ = false;
};

}  // namespace sl
