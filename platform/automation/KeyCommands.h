#pragma once
// Keys that ask the game for something rather than drive it:
//   key back   the back request that Esc and Android's Back key make: the topmost
//              back control a press could reach now is pressed, through its button
//              (BackButton) → ok PATH of that control, or ok none when the screen
//              offers none
// Headless too: the request does not need the window's keyboard.
namespace sl {

class CommandRegistry;
class UiInput;

class KeyCommands {
public:
    static void install(CommandRegistry& registry, UiInput& input);
};

}  // namespace sl
