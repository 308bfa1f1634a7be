#pragma once
// The events of the engine's core: `event scene NAME` (a scene became active),
// `event log TEXT` (a debug-log line) and `event quit` (the game asked to close).
namespace sl {

struct CommandLayer;

class CoreEvents {
public:
    static CommandLayer layer();
};

}  // namespace sl
