#pragma once
// get/set store KEY (integers) and get/set store-text KEY (texts): the progress store.
namespace sl {

class CommandRegistry;

class StoreCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
