/*
 * Runs an operation on a component of the running game. call() splits the reference into owner and
 * name, parses the optional argument, lets target() pick the component and overload, then invokes
 * it. target() is public and takes a reference already resolved, so it can also be used to look an
 * operation up without running it.
 */
#include "automation/OperationCommands.h"

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"

namespace sl {

namespace {

// Names the argument's type for the refusal message; whatever is not a number, boolean or text is
// called an object.
std::string argumentKind(const Value& argument) {
    if (argument.is<std::int64_t>()) return "integer";
    if (argument.is<double>()) return "number";
    if (argument.is<bool>()) return "boolean";
    if (argument.is<std::string>()) return "text";
    return "object";
}

}  // namespace

// A component owner is searched alone, an object owner through its components in order, and the
// first match wins. A component that has the name but no fitting overload does not end the search,
// since a later one may take the argument.
OperationTarget OperationCommands::target(const MemberReference& m, const Value* argument, bool anyOverload) {
    if (m.owner.classOnly) throw CommandError::nothingThere("no live " + m.owner.classOnly->name());
    std::vector<Component*> candidates;
    if (m.owner.component)
        candidates.push_back(m.owner.component);
    else
        for (auto& c : m.owner.object->components()) candidates.push_back(c.get());
    // Remembers that the name exists somewhere, so that a wrong argument is told apart from an
    // unknown operation below.
    bool named = false;
    for (Component* c : candidates) {
        const ClassInfo& cls = c->classInfo();
        if (!cls.operation(m.name)) continue;
        named = true;
        if (const OperationInfo* op = anyOverload ? cls.operation(m.name) : cls.operationFor(m.name, argument))
            return {c, op};
    }
    if (!named && m.owner.component)
        throw CommandError(m.owner.component->classInfo().name() + " has no operation " + m.name);
    if (!named) throw CommandError("no component of " + m.ownerText + " has an operation " + m.name);
    // Reached only when the name was found but no overload fitted; without an argument, that means
    // each overload found wanted one.
    if (!argument) throw CommandError(m.ownerText + "." + m.name + " needs an argument");
    throw CommandError(m.ownerText + "." + m.name + " takes no " + argumentKind(*argument) + " argument");
}

namespace {

std::string call(CommandCall& c) {
    const MemberReference m = c.references().member(c.arg(0));
    Value argument;
    if (c.size() > 1) argument = ArgumentParser::value(c.arg(1), c.references());
    // A null pointer says that no argument was written, which decides the overload; invoke() still
    // receives the empty Value.
    const Value* arg = c.size() > 1 ? &argument : nullptr;
    const OperationTarget target = OperationCommands::target(m, arg, false);
    const std::string error = target.operation->invoke(*target.component, argument);
    // An empty text from invoke() means success.
    if (!error.empty())
        throw CommandError(c.arg(0).text + ": " + error + (arg ? ", not " + ArgumentParser::shown(c.arg(1)) : ""));
    return "";
}

}  // namespace

CommandLayer OperationCommands::layer() {
    return {"engine core",
            {
                {"call", {"call REF.operation [ARG]", 1, 2, call}},
            },
            {}};
}

}  // namespace sl
