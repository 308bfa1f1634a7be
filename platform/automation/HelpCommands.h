#pragma once
// What the console knows, so that a script can find its way without the docs:
//   help           every command as a JSON object, name → usage; a name reserved for a
//                  layer not built yet shows why it does not run:
//                  {"frames": "frames N", "press": "press OBJ (the UI layer is not built yet)"}
//   help COMMAND   that command's usage as a JSON string: help get store → "get store KEY"
// The registry must outlive the console's commands.
namespace sl {

class CommandRegistry;
struct CommandLayer;

class HelpCommands {
public:
    static CommandLayer layer(const CommandRegistry& registry);
};

}  // namespace sl
