#pragma once
// The device services under the console: get/set network (reachability), and links:
// installing switches this engine's link launching off, so every link the game opens
// shows as `event link URL` instead.
namespace sl {

struct CommandLayer;

class DeviceCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
