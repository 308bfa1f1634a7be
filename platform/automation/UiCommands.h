#pragma once
// The UI's console commands: press OBJ, tap X Y, get text / color / fill OBJ,
// get ui-center OBJ (where the element's centre shows, in window pixels) and
// get ui-rect OBJ (the box around the element where it shows: X Y W H).
// (`get interactable` is ObjectCommands'.) Presses and taps are clicks of the mouse
// pointer through the same hit testing as the mouse and touch, at the window size of
// the given input (1280×720 unless told otherwise). The input must outlive the registry.
namespace sl {

class CommandRegistry;
class UiInput;

class UiCommands {
public:
    static void install(CommandRegistry& registry, UiInput& input);
    // Its command names, for a console without this layer (PendingCommands).
    static void reserve(CommandRegistry& registry);
};

}  // namespace sl
