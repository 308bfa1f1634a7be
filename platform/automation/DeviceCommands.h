#pragma once
// get/set network (reachability) and get volume (the master volume).
namespace sl {

class CommandRegistry;

class DeviceCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
