#include "ui/UiCommands.h"

#include <limits>
#include <string>

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/GameObject.h"
#include "core/Value.h"
#include "ui/BackButton.h"
#include "ui/Button.h"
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

// In draw order (topmost last).
std::string buttons(UiInput& input) {
    const UiLayout layout = input.layout();
    std::string out;
    for (const UiElement& e : layout.elements())
        if (layout.pressableButton(e)) ArgumentParser::appendWord(out, e.object->path());
    return out;
}

// Headless too: the request does not need the window's keyboard.
std::string key(UiInput& input, CommandCall& c) {
    const Token& word = c.arg(0);
    if (word.quoted || word.text != "back") throw CommandError("unknown key " + word.text + " (the keys: back)");
    const Button* pressed = BackButton::pressTopmost(input.layout());
    return pressed ? pressed->gameObject()->path() : "none";
}

}  // namespace

CommandLayer UiCommands::layer(UiInput* input) {
    return {"UI layer",
            {
                {"press", {"press OBJ", 1, 1, [input](CommandCall& c) { return press(*input, c); }}},
                {"tap", {"tap X Y", 2, 2, [input](CommandCall& c) { return tap(*input, c); }}},
                {"get ui-center", {"get ui-center OBJ", 1, 1, [input](CommandCall& c) { return center(*input, c); }}},
                {"get ui-rect", {"get ui-rect OBJ", 1, 1, [input](CommandCall& c) { return rect(*input, c); }}},
                {"get text", {"get text OBJ", 1, 1, text}},
                {"get color", {"get color OBJ", 1, 1, color}},
                {"get fill", {"get fill OBJ", 1, 1, fill}},
                {"get buttons", {"get buttons", 0, 0, [input](CommandCall&) { return buttons(*input); }}},
                {"key", {"key back", 1, 1, [input](CommandCall& c) { return key(*input, c); }}},
            },
            {}};
}

}  // namespace sl
