#pragma once
// The window's interruptions, as the system would send them:
//   window-event focus-lost|focus-gained|minimized|restored|hidden|shown|background|foreground
// pushes the matching SDL window event (background and foreground: the app events
// "will enter" then "did enter", as a phone sends them) into SDL's queue and handles
// the queue before answering, so what the game does about it has happened by `ok`.
// Window only: err when headless.
namespace sl {

struct CommandLayer;

class WindowEventCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
