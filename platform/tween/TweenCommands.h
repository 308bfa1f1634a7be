#pragma once
// get tween OBJ: how often the object's tween animation was played or restarted.
namespace sl {

struct CommandLayer;

class TweenCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
