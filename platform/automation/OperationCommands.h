#pragma once
// call REF.operation [ARG]: runs the operation as a bound button runs it.
namespace sl {

class Component;
struct CommandLayer;
struct MemberReference;
struct OperationInfo;
class Value;

struct OperationTarget {
    Component* component = nullptr;
    const OperationInfo* operation = nullptr;
};

class OperationCommands {
public:
    static CommandLayer layer();
    // The component that carries the operation REF.operation names and the overload
    // that takes `argument` (null: no argument); with anyOverload, the first operation
    // of that name. CommandError when there is none.
    static OperationTarget target(const MemberReference& m, const Value* argument, bool anyOverload);
};

}  // namespace sl
