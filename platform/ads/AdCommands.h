#pragma once
// The ad SDK under the console: `ad EVENT` and
// `ad impression NETWORK UNIT INSTANCE REVENUE` report what the SDK would; every call
// into the ad SDK shows as `event ads CALL …`.
namespace sl {

struct CommandLayer;

class AdCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
