#pragma once
// call REF.operation [ARG] (as a bound button runs it) and bound REF.operation (the
// objects whose buttons are bound to it).
namespace sl {

class CommandRegistry;

class OperationCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
