#pragma once
// The console's command table. A command registers under its name ("frames"), a
// get/set sub-command under both words ("get position"); a line runs the entry of its
// first two words if there is one, else that of its first word (so "get" and "set"
// themselves read and write REF.field). Commands come in by tables, one per layer
// (CommandLayer.h); a table's names can also be reserved for a console the layer is not
// part of: each then answers `err NAME: REASON` until the layer adds it.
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
    // log line naming it, and the first stays. A reserved name is simply taken over.
    // False when a name of the table was registered already.
    bool add(const CommandTable& commands);
    // Each name of the table not registered yet answers `err NAME: REASON`.
    void reserve(const CommandTable& commands, const std::string& reason);
    struct Listing {
        std::string name;
        std::string usage;
        std::string refusal;  // why a reserved name does not run; empty for one that does
    };
    // Every name, registered or reserved, in name order.
    std::vector<Listing> listing() const;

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
        std::string refusal;  // a reserved name's reason; empty once registered
    };
    bool add(const std::string& name, Command command);
    const Entry* lookup(const std::vector<Token>& words, size_t count) const;

    std::map<std::string, Entry> entries_;
};

}  // namespace sl
