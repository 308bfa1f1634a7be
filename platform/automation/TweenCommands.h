#pragma once
// get tween OBJ: how often the object's tween animation was played or restarted.
namespace sl {

class CommandRegistry;

class TweenCommands {
public:
    static void install(CommandRegistry& registry);
    // Its command names, for a console without this layer (PendingCommands).
    static void reserve(CommandRegistry& registry);
};

}  // namespace sl
