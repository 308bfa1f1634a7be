#pragma once
// A scene-configured call of a component operation: what a button press or an
// animation event runs. Scene data:
//   { "target": "/Canvas/Main", "class": "Main", "operation": "selectLevel", "argument": 4 }
// "class" may be left out when the target carries one component with that operation.
// The loader checks that the operation exists and takes that argument (its codec is
// with the other core codecs, in TypeCodec.h).
#include <string>

#include "Handle.h"
#include "Value.h"

namespace sl {

class Component;
struct OperationInfo;

struct OperationBinding {
    Handle<Component> target;
    const OperationInfo* operation = nullptr;
    Value argument;  // none: no argument

    // Runs the operation; false (and a log line) when the target is gone.
    bool invoke() const;
    bool bindsTo(const Component* component, const std::string& operationName) const;
};

}  // namespace sl
