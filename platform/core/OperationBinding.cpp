/*
 * Turns a scene's description of a call into a component and an operation, and runs that pair on
 * demand. Reading has two stages: the shape and a plain argument are checked at once, while paths
 * are looked up in a deferred step, when the objects they name exist. Until that step has run a
 * binding has no target, and invoking it only logs an error. Bad scene data throws; a failed call
 * returns false.
 */
#include "OperationBinding.h"

#include <nlohmann/json.hpp>

#include "ClassInfo.h"
#include "ClassRegistry.h"
#include "Component.h"
#include "DebugLog.h"
#include "GameObject.h"
#include "JsonText.h"
#include "TypeCodec.h"

namespace sl {

bool OperationBinding::invoke() const {
    Component* c = target.get();
    if (!c || !operation) {
        DebugLog::error("a bound operation has no target any more");
        return false;
    }
    const std::string error = operation->invoke(*c, argument);
    if (!error.empty()) DebugLog::error(c->classInfo().name() + "." + operation->name + ": " + error);
    return error.empty();
}

bool OperationBinding::bindsTo(const Component* component, const std::string& operationName) const {
    // The operation test guards the name read, and also keeps a binding that was never resolved
    // from matching a null component.
    return target.get() == component && operation && operation->name == operationName;
}

static Value argumentValue(const nlohmann::json& a) {
    if (a.is_boolean()) return Value(a.get<bool>());
    // Asked before is_number, which is true for integers too: 4 stays an integer, 4.0 becomes a
    // double.
    if (a.is_number_integer()) return Value(a.get<std::int64_t>());
    if (a.is_number()) return Value(a.get<double>());
    if (a.is_string()) return Value(a.get<std::string>());
    throw FieldError("argument must be an integer, number, boolean, text or {\"object\": path}, not " +
                     JsonText::excerpt(a));
}

void TypeCodec<OperationBinding>::read(OperationBinding& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("operation") ||
        !j["operation"].is_string())
        throwWrongType(name(), j);
    // A misspelt key such as "arguments" fails the load here instead of leaving a call that
    // silently lacks its argument.
    for (auto& [key, v] : j.items())
        if (key != "target" && key != "class" && key != "operation" && key != "argument")
            throw FieldError("unknown key \"" + key + "\" in an operation binding");
    const std::string targetPath = j["target"].get<std::string>();
    const std::string operation = j["operation"].get<std::string>();
    const std::string cls = j.contains("class") && j["class"].is_string() ? j["class"].get<std::string>() : "";
    std::string objectArgument;
    bool hasArgument = j.contains("argument");
    if (hasArgument) {
        const auto& a = j["argument"];
        if (a.is_object() && a.contains("object") && a["object"].is_string())
            objectArgument = a["object"].get<std::string>();
        else
            out.argument = argumentValue(a);
    }
    // The strings are copied, but out and ctx are held by reference, so both must stay at their
    // addresses until the deferred step has run.
    ctx.defer([&out, &ctx, targetPath, operation, cls, objectArgument, hasArgument] {
        GameObject& target = ctx.resolve(targetPath);
        // Set before the search below, because operationFor is handed this value when it picks an
        // operation.
        if (!objectArgument.empty()) out.argument = Value(static_cast<Object*>(&ctx.resolve(objectArgument)));
        const Value* arg = hasArgument ? &out.argument : nullptr;
        // The first match in component order wins, so without a class two components offering the
        // same operation bind to the earlier one.
        for (auto& c : target.components()) {
            if (!cls.empty() && c->classInfo().name() != cls) continue;
            if (const OperationInfo* op = c->classInfo().operationFor(operation, arg)) {
                out.target = c.get();
                out.operation = op;
                return;
            }
        }
        throw FieldError("no component " + (cls.empty() ? std::string() : cls + " ") + "on " + target.path() +
                         " has an operation " + operation + (hasArgument ? " taking that argument" : " without argument"));
    });
}

Value TypeCodec<OperationBinding>::toValue(const OperationBinding& b) {
    if (!b.target || !b.operation) return Value();
    std::string text = b.target->classInfo().name() + "." + b.operation->name;
    // Appended in two steps: `" " + std::string&&` inserts at the front, where GCC 12
    // at -O3 sees a memcpy that may overlap (a false -Wrestrict).
    if (!b.argument.isNone()) {
        text += ' ';
        text += b.argument.format();
    }
    return Value(Value::Raw{b.target->gameObject()->path() + " " + text});
}

}  // namespace sl
