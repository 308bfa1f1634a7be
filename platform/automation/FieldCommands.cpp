/*
 * Reads and writes fields by reference and measures list fields. The resolver finds the field in
 * the running game, and a read answers with the value's written form. Each refusal is thrown as a
 * CommandError before an answer is returned.
 */
#include "automation/FieldCommands.h"

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/ClassInfo.h"

namespace sl {

namespace {

// `get` and `set` take whatever their second word is not a sub-command for.
void checkFieldReference(const Token& word, const char* command) {
    // A bare word with no dot, bracket or slash, as in `get foo`, is reported as an unknown
    // sub-command; `Main.speed` goes on to the resolver.
    if (!word.quoted && word.text.find_first_of(".[/") == std::string::npos)
        throw CommandError(std::string("unknown ") + command + " command " + word.text +
                           " (nor is it a field reference such as Class.field)");
}

std::string getField(CommandCall& c) {
    checkFieldReference(c.arg(0), "get");
    return c.references().value(c.arg(0)).format();
}

std::string setField(CommandCall& c) {
    checkFieldReference(c.arg(0), "set");
    const MemberReference m = c.references().member(c.arg(0));
    const FieldAccess access = c.references().field(m.owner, m.ownerText, m.name);
    const Value value = ArgumentParser::value(c.arg(1), c.references());
    // A type without a setter can only be read, so this check must come before the call below.
    if (!access.field->set)
        throw CommandError(c.arg(0).text + " cannot be set: a " + access.field->typeName + " has no written form");
    // The setter reports a refusal as text; empty text means it took the value.
    const std::string error = access.field->set(access.component, value);
    if (!error.empty()) throw CommandError(c.arg(0).text + ": " + error + ", not " + ArgumentParser::shown(c.arg(1)));
    return "";
}

std::string length(CommandCall& c) {
    const Value v = c.references().value(c.arg(0));
    if (!v.is<Value::List>()) throw CommandError(c.arg(0).text + " is not a list");
    return std::to_string(v.as<Value::List>().size());
}

}  // namespace

CommandLayer FieldCommands::layer() {
    return {"engine core",
            {
                {"get", {"get REF.field", 1, 1, getField}},
                {"set", {"set REF.field VALUE", 2, 2, setField}},
                {"get length", {"get length REF.field", 1, 1, length}},
            },
            {}};
}

}  // namespace sl
