/*
 * Hooks a callback into SDL's event watch, so it runs as the event is raised and not when the
 * queue is read.
 */
#include "device/SuspendWatch.h"

#include <SDL.h>

namespace sl {

SuspendWatch::SuspendWatch(std::function<void()> onSuspend) : onSuspend_(std::move(onSuspend)) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        problem_ = std::string("cannot start SDL events: ") + SDL_GetError();
        return;
    }
    SDL_AddEventWatch(&SuspendWatch::watch, this);
}

SuspendWatch::~SuspendWatch() {
    // A recorded problem means neither the subsystem nor the watch was started, so there is
    // nothing to undo.
    if (!problem_.empty()) return;
    SDL_DelEventWatch(&SuspendWatch::watch, this);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SuspendWatch::suspends(const SDL_Event& e) {
    return e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND ||
           e.type == SDL_APP_TERMINATING;
}

int SuspendWatch::watch(void* self, SDL_Event* e) {
    if (suspends(*e)) static_cast<SuspendWatch*>(self)->onSuspend_();
    return 0;  // ignored for a watch: the event goes on to the queue as before
}

}  // namespace sl
