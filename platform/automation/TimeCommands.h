#pragma once
// frames N, wait S, get/set timescale, get/set framerate.
namespace sl {

struct CommandLayer;

class TimeCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
