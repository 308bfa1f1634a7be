/*
 * Handles the `key` command by pressing the topmost back control in the current UI layout and
 * answering with its path.
 */
#include "automation/KeyCommands.h"

#include <string>

#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandRegistry.h"
#include "core/GameObject.h"
#include "ui/BackButton.h"
#include "ui/Button.h"
#include "ui/UiInput.h"

namespace sl {

namespace {

std::string key(UiInput& input, CommandCall& c) {
    const Token& word = c.arg(0);
    // A quoted "back" is refused as well: key names are bare words.
    if (word.quoted || word.text != "back") throw CommandError("unknown key " + word.text + " (the keys: back)");
    const Button* pressed = BackButton::pressTopmost(input.layout());
    return pressed ? pressed->gameObject()->path() : "none";
}

}  // namespace

// The lambda keeps a reference to the input, which must therefore outlive the registry.
void KeyCommands::install(CommandRegistry& registry, UiInput& input) {
    registry.add("key", {"key back", 1, 1, [&input](CommandCall& c) { return key(input, c); }});
}

}  // namespace sl
