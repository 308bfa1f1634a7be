/*
 * Lets a console command imitate the system interrupting the game. The word is looked up in a
 * table, turned into one window event or a pair of app events, and pushed into SDL's queue, which
 * the window then handles on the spot, along the same path as real events.
 */
#include "render/WindowEventCommands.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "render/RenderCommands.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace sl {

namespace {

struct Kind {
    const char* name;
    std::vector<Uint32> appEvents;  // or else one window event
    Uint8 windowEvent = 0;
};

const Kind kKinds[] = {
    {"focus-lost", {}, SDL_WINDOWEVENT_FOCUS_LOST},
    {"focus-gained", {}, SDL_WINDOWEVENT_FOCUS_GAINED},
    {"minimized", {}, SDL_WINDOWEVENT_MINIMIZED},
    {"restored", {}, SDL_WINDOWEVENT_RESTORED},
    {"hidden", {}, SDL_WINDOWEVENT_HIDDEN},
    {"shown", {}, SDL_WINDOWEVENT_SHOWN},
    {"background", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}},
    {"foreground", {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}},
};

const Kind& kindOf(const Token& word) {
    // A quoted word never matches, even when its text is a known name.
    for (const Kind& k : kKinds)
        if (!word.quoted && word.text == k.name) return k;
    std::string names;
    for (const Kind& k : kKinds) names += std::string(names.empty() ? "" : ", ") + k.name;
    throw CommandError("unknown event " + word.text + " (one of " + names + ")");
}

void push(SDL_Event& e) {
    // SDL_PushEvent returns 0 when an event filter drops the event and a negative number on error;
    // both count as failure.
    if (SDL_PushEvent(&e) != 1) throw CommandError(std::string("SDL did not take the event: ") + SDL_GetError());
}

std::string windowEvent(CommandCall& c) {
    const Kind& kind = kindOf(c.arg(0));
    Window& window = RenderCommands::windowRenderer().window();
    SDL_Event e{};
    // An empty list selects the single window event; otherwise the loop below pushes the app
    // events in table order, so "background" sends "will enter" before "did enter".
    if (kind.appEvents.empty()) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind.windowEvent;
        e.window.windowID = window.id();
        push(e);
    }
    for (Uint32 type : kind.appEvents) {
        e = SDL_Event{};
        e.type = type;
        push(e);
    }
    // Drains the whole queue, including events that were waiting before this command.
    window.pumpEvents();
    return {};
}

}  // namespace

CommandLayer WindowEventCommands::layer() {
    return {"render layer",
            {
                {"window-event",
                 {"window-event focus-lost|focus-gained|minimized|restored|hidden|shown|background|foreground", 1, 1,
                  windowEvent}},
            },
            {}};
}

}  // namespace sl
