/*
 * Lets the console play a finger on the window's touch screen. The command checks its words
 * against the fingers the UI input already holds, builds an SDL finger event in the window's
 * normalised coordinates, pushes it and pumps the queue at once. It then asks the same input
 * whether the finger is now held or gone as expected, so an event that was lost on the way is
 * reported as an error. Each refusal is a thrown CommandError; success answers with an empty
 * string.
 */
#include "render/TouchCommands.h"

#include <SDL2/SDL.h>

#include <limits>
#include <string>

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "render/RenderCommands.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "ui/UiInput.h"

namespace sl {

namespace {

// The touch screen the console's fingers are on; any id but SDL's mouse stand-in.
constexpr SDL_TouchID consoleTouchScreen = 1;

// Only the bare words count: a quoted "down" is refused like an unknown action.
Uint32 eventType(const Token& word) {
    if (!word.quoted) {
        if (word.text == "down") return SDL_FINGERDOWN;
        if (word.text == "move") return SDL_FINGERMOTION;
        if (word.text == "up") return SDL_FINGERUP;
    }
    throw CommandError("the action must be down, move or up, not " + ArgumentParser::shown(word));
}

std::string touch(UiInput& input, CommandCall& c) {
    Window& window = RenderCommands::windowRenderer().window();
    const Uint32 type = eventType(c.arg(0));
    const auto finger =
        SDL_FingerID(ArgumentParser::wholeNumber(c.arg(1), "ID", 0, std::numeric_limits<std::int32_t>::max()));
    // Keeps the conversion from double to float within range.
    constexpr double limit = std::numeric_limits<float>::max();
    const auto x = float(ArgumentParser::number(c.arg(2), "X", -limit, limit));
    const auto y = float(ArgumentParser::number(c.arg(3), "Y", -limit, limit));
    const std::optional<glm::vec2> was = input.downAt(finger);
    const std::string name = "finger " + std::to_string(finger);
    if (type == SDL_FINGERDOWN && was) throw CommandError(name + " is down already");
    if (type != SDL_FINGERDOWN && !was) throw CommandError(name + " is not down");

    const glm::ivec2 size = window.pixelSize();
    // The size divides the coordinates below, so it must not be zero.
    if (size.x <= 0 || size.y <= 0) throw CommandError("the window has no size");
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = consoleTouchScreen;
    e.tfinger.fingerId = finger;
    // SDL finger positions are fractions of the window: pixel 270 in a window 1080 wide is sent as
    // 0.25. Pixels outside the window are let through and give values below 0 or above 1.
    e.tfinger.x = x / float(size.x);
    e.tfinger.y = y / float(size.y);
    // A finger going down has no earlier place, so it starts from its own and its movement is
    // zero.
    const glm::vec2 from = was.value_or(glm::vec2(x, y));
    e.tfinger.dx = (x - from.x) / float(size.x);
    e.tfinger.dy = (y - from.y) / float(size.y);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    e.tfinger.windowID = window.id();
    // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error.
    if (SDL_PushEvent(&e) != 1) throw CommandError(std::string("SDL did not take the event: ") + SDL_GetError());
    window.pumpEvents();
    // After down or move the finger must be held, after up it must not be.
    if (input.downAt(finger).has_value() != (type != SDL_FINGERUP))
        throw CommandError("the event did not reach the UI");
    return {};
}

}  // namespace

CommandLayer TouchCommands::layer(UiInput* input) {
    return {"render layer",
            {
                {"touch", {"touch down|move|up ID X Y", 4, 4, [input](CommandCall& c) { return touch(*input, c); }}},
            },
            {}};
}

}  // namespace sl
