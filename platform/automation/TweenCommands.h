#pragma once
// get tween OBJ: how often the object's tween animation was played or restarted.
namespace sl {

class CommandRegistry;

class TweenCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
