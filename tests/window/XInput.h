#pragma once
// Real input for a window on an X display, through the XTest extension: the events
// arrive at the window as a user's keyboard and mouse would send them.
#include <string>

struct _XDisplay;

class XInput {
public:
    XInput();  // then findWindow(); error() says why either failed
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    const std::string& error() const { return error_; }

    // Looks for the top-level window of that title for up to `seconds`.
    bool findWindow(const std::string& title, double seconds = 10);
    // Key by X keysym name ("Up", "space").
    void key(const std::string& name, bool down);
    // Window pixels from its top left.
    void moveTo(int x, int y);
    void button(int number, bool down);

private:
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    std::string error_;
};
