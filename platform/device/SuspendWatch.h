#pragma once
// Tells at once when the system is about to put the application in the background or
// end it (SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_TERMINATING),
// from inside the system's own callback: on Android that runs on the activity's thread
// while the game's loop may be held until it comes back, and the process may be killed
// as soon as the callback returns, so what must outlive it is done before returning.
// The callback may run on any thread. Starts SDL's event subsystem for as long as it
// lives (a window shares it).
#include <functional>
#include <string>

union SDL_Event;

namespace sl {

class SuspendWatch {
public:
    explicit SuspendWatch(std::function<void()> onSuspend);
    ~SuspendWatch();  // waits for a callback still running
    SuspendWatch(const SuspendWatch&) = delete;
    SuspendWatch& operator=(const SuspendWatch&) = delete;

    // Empty while it watches; otherwise why it cannot (SDL's events did not start).
    const std::string& problem() const { return problem_; }

private:
    static bool suspends(const SDL_Event& e);
    static int watch(void* self, SDL_Event* e);

    std::function<void()> onSuspend_;
    std::string problem_;
};

}  // namespace sl
