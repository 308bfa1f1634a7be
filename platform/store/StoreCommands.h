#pragma once
// get/set store KEY (integers) and get/set store-text KEY (texts): the progress store.
namespace sl {

struct CommandLayer;

class StoreCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
