#pragma once
// get scene, set scene NAME (an immediate load, run until it is done), set load-time.
namespace sl {

class CommandRegistry;

class SceneCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
