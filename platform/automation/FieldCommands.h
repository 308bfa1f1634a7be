#pragma once
// get REF.field, set REF.field VALUE, get length REF.field.
namespace sl {

struct CommandLayer;

class FieldCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
