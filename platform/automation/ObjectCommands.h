#pragma once
// Questions about objects: get active / self-active / position / euler / exists /
// children / child / count, find, and set active.
namespace sl {

struct CommandLayer;

class ObjectCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
