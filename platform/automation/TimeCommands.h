#pragma once
// frames N, wait S, get/set timescale, get/set framerate.
namespace sl {

class CommandRegistry;

class TimeCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
