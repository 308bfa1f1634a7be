#pragma once
// get scene, set scene NAME (an immediate load, run until it is done), set load-time.
namespace sl {

struct CommandLayer;

class SceneCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
