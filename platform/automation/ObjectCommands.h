#pragma once
// Questions about objects: get active / self-active / interactable / position /
// euler / exists / children / child / count, and find.
namespace sl {

class CommandRegistry;

class ObjectCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
