#include "render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "core/Application.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "render/GlDriverPreload.h"

namespace sl {

namespace {

// Why no display could be had, for the error: nothing says where the window should
// go, or what does names a display that would not open.
std::string noDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!x && !wayland) return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // With both variables set the text reads like "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
    std::string named;
    if (x) named += std::string("DISPLAY=") + x;
    if (wayland) named += std::string(named.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + wayland;
    return "the display could not be opened (" + named + ")";
}

// Without any display named, every later failure comes from there being none.
std::string withoutDisplay(const std::string& error) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return error;
    return noDisplay() + ": " + error;
}

// SDL falls back to video drivers that show nothing; a window nobody can see is taken
// only when SDL_VIDEODRIVER asked for that driver by name.
bool invisibleAndUnasked(const char* driver) {
    if (!driver || (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Searches within the hint, which may list several drivers: "x11,dummy" counts as asking for
    // dummy.
    return !asked || !SDL_strcasestr(asked, driver);
}

// SDL opens X's input method as its video starts, and the local one reads the
// locale's whole compose table (thousands of lines, about 6 ms before the first
// picture) for text entry, which the game never asks for. Unless the player names a
// compose file, an empty one is named for that start only, so that the programs the
// game starts later see the environment as it was.
class NoComposeTableWhileStarting {
public:
    NoComposeTableWhileStarting() : named_(std::getenv("XCOMPOSEFILE") == nullptr) {
        if (named_) setenv("XCOMPOSEFILE", "/dev/null", 1);
    }
    ~NoComposeTableWhileStarting() {
        if (named_) unsetenv("XCOMPOSEFILE");
    }
    NoComposeTableWhileStarting(const NoComposeTableWhileStarting&) = delete;
    NoComposeTableWhileStarting& operator=(const NoComposeTableWhileStarting&) = delete;

private:
    bool named_;
};

bool startVideo() {
    const NoComposeTableWhileStarting noCompose;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, GlApi api, std::string& error) {
    if (!startVideo()) {
        error = noDisplay() + ": cannot start SDL video: " + SDL_GetError();
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); invisibleAndUnasked(driver)) {
        error = noDisplay() + ": SDL found only its " + driver + " video driver, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const bool es = api == GlApi::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, es ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    GlDriverPreload::finish();  // the window loads GL, and would wait on the loader anyway
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = withoutDisplay(std::string("cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string(es ? "cannot create an OpenGL ES 3.0 context: " : "cannot create an OpenGL 3.3 core context: ") +
                SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    GlDriverPreload::remember();
    // Some drivers (Xvfb's) refuse to change the swap interval; frames are paced by the loop anyway.
    if (SDL_GL_SetSwapInterval(0) != 0) SDL_ClearError();
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::~Window() {
    // The context goes first because it was created for this window.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool closing = e.type == SDL_QUIT ||
                             (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        // Closing the last window makes SDL send both a window close and SDL_QUIT; the flag lets
        // the first of them ask the application to quit and the second pass.
        if (closing && !closeRequested_) {
            closeRequested_ = true;
            if (Engine::exists()) Application::quit();
        }
        // The test is whether the optional holds a value, not what the value is: false must get
        // through, as it ends an interruption.
        if (const auto interrupted = interruptionOf(e); interrupted && Engine::exists())
            Engine::get().setInterrupted(*interrupted);
        // Listeners receive the event even when it was handled above.
        events_.emit(e);
    }
}

std::optional<bool> Window::interruptionOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: return true;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: return false;
        // Goes on to the second switch, since e.window is meaningful only for this type.
        case SDL_WINDOWEVENT: break;
        default: return std::nullopt;
    }
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: return false;
        default: return std::nullopt;
    }
}

glm::ivec2 Window::pixelSize() const {
    // The size in pixels, not in window units, is what a GL viewport needs; the two differ on
    // high-DPI screens.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

unsigned Window::id() const { return SDL_GetWindowID(window_); }

void Window::present() { SDL_GL_SwapWindow(window_); }

}  // namespace sl
