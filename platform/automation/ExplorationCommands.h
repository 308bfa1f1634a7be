#pragma once
// What a bot exploring the game can act on now, so that it needs no knowledge of the
// scenes: get buttons (what a press could reach) and get triggers (what `enter` and
// `exit` accept). The input must outlive the registry.
namespace sl {

class CommandRegistry;
class UiInput;

class ExplorationCommands {
public:
    static void install(CommandRegistry& registry, UiInput& input);
};

}  // namespace sl
