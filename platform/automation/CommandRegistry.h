#pragma once
// The console's command table. A command registers under its name ("frames"), a
// get/set sub-command under both words ("get position"); a line runs the entry of its
// first two words if there is one, else that of its first word (so "get" and "set"
// themselves read and write REF.field). Layers add their commands from their own code:
//
//   registry.add("get velocity", {"get velocity OBJ", 1, 1, [](CommandCall& c) { ... }});
//
// A name reserved for a later layer answers `err NAME: REASON` until that layer adds it.
// A layer keeps its commands in one table (CommandTable), which both adds them and,
// for a console the layer is not part of, reserves their names.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "automation/CommandCall.h"
#include "automation/Token.h"

namespace sl {

// Returns the text after `ok` ("" for a bare `ok`); throws CommandError to refuse.
using CommandHandler = std::function<std::string(CommandCall&)>;

struct Command {
    std::string usage;  // "frames N", shown when the word count is wrong
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    CommandHandler run;
};

// A layer's commands by name, in the order it registers them.
using CommandTable = std::vector<std::pair<std::string, Command>>;

class CommandRegistry {
public:
    // A second registration of a name is a programming error: it is refused with a
    // log line, and the first stays. A reserved name is simply taken over.
    bool add(const std::string& name, Command command);
    void add(const CommandTable& commands);
    void reserve(const std::string& name, const std::string& reason);
    // Each name of the table answers `err NAME: the LAYER is not built yet`.
    void reserveLayer(const CommandTable& commands, const std::string& layer);
    bool has(const std::string& name) const;

    struct Match {
        std::string name;
        const Command* command = nullptr;
        std::vector<Token> args;
    };
    // The command of a line, its words past the name checked against its arity.
    // Throws CommandError for an unknown command or a wrong word count.
    Match find(const std::vector<Token>& words) const;

private:
    struct Entry {
        Command command;
        bool reserved = false;
    };
    const Entry* lookup(const std::vector<Token>& words, size_t count) const;

    std::map<std::string, Entry> entries_;
};

}  // namespace sl
