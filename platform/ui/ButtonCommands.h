#pragma once
// The buttons' console commands, which need no input to run:
//   get interactable OBJ   the Button on OBJ takes presses (true / false)
//   bound REF.operation    the objects whose buttons are bound to that operation
namespace sl {

struct CommandLayer;

class ButtonCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
