/*
 * Finds a window by title over its own X connection and injects keyboard and pointer events into
 * the server. moveTo() needs a window from findWindow(), while key() and button() name none: focus
 * or the pointer's place decides who receives them. Each sender ends in XSync, so the server has
 * handled the request before the call returns.
 */
#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace {

// The first window below `parent` (depth first) whose name is `title`.
Window findNamed(Display* d, Window parent, const std::string& title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
        // Goes deeper because a window manager may put the game's window inside a frame of its
        // own.
        if (!found) found = findNamed(d, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

XInput::XInput() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        error_ = "cannot open the X display";
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        error_ = "the X server has no XTest extension";
        XCloseDisplay(display_);
        // Null makes findWindow() return false and keeps the destructor from closing the
        // connection twice.
        display_ = nullptr;
    }
}

XInput::~XInput() {
    if (display_) XCloseDisplay(display_);
}

bool XInput::findWindow(const std::string& title, double seconds) {
    if (!display_) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The search comes before the deadline check, so even 0 seconds gives one look.
    while (!(window_ = findNamed(display_, DefaultRootWindow(display_), title))) {
        if (std::chrono::steady_clock::now() > end) {
            error_ = "no window named " + title;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void XInput::key(const std::string& name, bool down) {
    // Only the key itself is pressed, without modifiers: "A" and "a" give the same key code.
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
    XTestFakeKeyEvent(display_, code, down, CurrentTime);
    XSync(display_, False);
}

void XInput::moveTo(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest takes screen coordinates: with the window at (100, 50), the point (640, 400) becomes
    // (740, 450). Asking on each call follows a window that has moved.
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XSync(display_, False);
}

void XInput::button(int number, bool down) {
    XTestFakeButtonEvent(display_, unsigned(number), down, CurrentTime);
    XSync(display_, False);
}
