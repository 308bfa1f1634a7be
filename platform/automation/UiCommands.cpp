#include "automation/UiCommands.h"

#include <limits>
#include <string>

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandRegistry.h"
#include "core/GameObject.h"
#include "core/Value.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiInput.h"

namespace sl {

namespace {

GameObject& object(CommandCall& c) { return c.references().object(c.arg(0)); }

template <class T>
T& componentOf(GameObject& o) {
    T* c = o.getComponent<T>();
    if (!c) throw CommandError(o.path() + " has no " + T::className());
    return *c;
}

std::string tapAt(UiInput& input, float x, float y) {
    const UiHit hit = input.click(x, y);
    if (!hit.element)
        throw CommandError("nothing at " + formatFloat(x) + " " + formatFloat(y) + " takes presses");
    return hit.element->path();
}

// The named element as it shows now: where press, get ui-center and get ui-rect look.
UiElement shownElement(UiInput& input, CommandCall& c) {
    GameObject& o = object(c);
    const UiLayout layout = input.layout();
    const UiElement* element = layout.find(o);
    if (!element) throw CommandError(o.path() + " is not a shown UI element");
    return *element;  // a copy: it holds no pointer into the layout
}

std::string press(UiInput& input, CommandCall& c) {
    const glm::vec2 centre = shownElement(input, c).screenCenter();
    return tapAt(input, centre.x, centre.y);
}

std::string tap(UiInput& input, CommandCall& c) {
    constexpr double limit = std::numeric_limits<float>::max();
    const auto x = float(ArgumentParser::number(c.arg(0), "X", -limit, limit));
    const auto y = float(ArgumentParser::number(c.arg(1), "Y", -limit, limit));
    return tapAt(input, x, y);
}

// Where the element's centre shows, in window pixels: what a real pointer aims at.
std::string center(UiInput& input, CommandCall& c) {
    const glm::vec2 p = shownElement(input, c).screenCenter();
    return formatFloat(p.x) + " " + formatFloat(p.y);
}

// The box around the element where it shows, in window pixels: X Y W H from the top left.
std::string rect(UiInput& input, CommandCall& c) {
    const ScreenRect r = shownElement(input, c).screenBounds();
    return formatFloat(r.x) + " " + formatFloat(r.y) + " " + formatFloat(r.width) + " " + formatFloat(r.height);
}

std::string text(CommandCall& c) { return quoteJson(componentOf<Text>(object(c)).text()); }

// The Image's colour, or else the Text's: the element's own colour, not the tint
// a button lays over it.
std::string color(CommandCall& c) {
    GameObject& o = object(c);
    const Graphic* graphic = o.getComponent<Image>();
    if (!graphic) graphic = o.getComponent<Text>();
    if (!graphic) throw CommandError(o.path() + " has no Image or Text");
    return Value(graphic->color()).format();
}

std::string fill(CommandCall& c) { return formatFloat(componentOf<Image>(object(c)).fillAmount()); }

// Reserving names only: then no input is given, and no command runs.
CommandTable commands(UiInput* input) {
    return {
        {"press", {"press OBJ", 1, 1, [input](CommandCall& c) { return press(*input, c); }}},
        {"tap", {"tap X Y", 2, 2, [input](CommandCall& c) { return tap(*input, c); }}},
        {"get ui-center", {"get ui-center OBJ", 1, 1, [input](CommandCall& c) { return center(*input, c); }}},
        {"get ui-rect", {"get ui-rect OBJ", 1, 1, [input](CommandCall& c) { return rect(*input, c); }}},
        {"get text", {"get text OBJ", 1, 1, text}},
        {"get color", {"get color OBJ", 1, 1, color}},
        {"get fill", {"get fill OBJ", 1, 1, fill}},
    };
}

}  // namespace

void UiCommands::install(CommandRegistry& registry, UiInput& input) { registry.add(commands(&input)); }
void UiCommands::reserve(CommandRegistry& registry) { registry.reserveLayer(commands(nullptr), "UI layer"); }

}  // namespace sl
