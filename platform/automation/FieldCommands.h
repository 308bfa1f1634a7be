#pragma once
// get REF.field, set REF.field VALUE, get length REF.field.
namespace sl {

class CommandRegistry;

class FieldCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
