/*
 * Answers `help` from the live registry, so commands added or reserved after this layer was made
 * are listed too. Without words it dumps all entries as one JSON object; with words it looks for
 * the entry of exactly that name.
 */
#include "automation/HelpCommands.h"

#include <nlohmann/json.hpp>

#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/Value.h"

namespace sl {

namespace {

std::string shownUsage(const CommandRegistry::Listing& entry) {
    // A non-empty refusal marks a command that cannot run, and its reason follows the usage in
    // brackets.
    return entry.refusal.empty() ? entry.usage : entry.usage + " (" + entry.refusal + ")";
}

std::string everything(const CommandRegistry& registry) {
    nlohmann::json all = nlohmann::json::object();
    for (const CommandRegistry::Listing& entry : registry.listing()) all[entry.name] = shownUsage(entry);
    return all.dump();
}

// The command's words may come as they are typed (help get store) or as one word.
std::string one(const CommandRegistry& registry, CommandCall& c) {
    std::string name;
    // Joining with single spaces makes `help get store` and `help "get store"` both look for "get
    // store".
    for (std::size_t i = 0; i < c.size(); ++i) name += (i ? " " : "") + c.arg(i).text;
    for (const CommandRegistry::Listing& entry : registry.listing())
        if (entry.name == name) return quoteJson(shownUsage(entry));
    throw CommandError("unknown command " + name + " (help lists them all)");
}

}  // namespace

CommandLayer HelpCommands::layer(const CommandRegistry& registry) {
    return {"engine core",
            {{"help",
              {"help [COMMAND]", 0, 2,
               [&registry](CommandCall& c) { return c.size() == 0 ? everything(registry) : one(registry, c); }}}},
            {}};
}

}  // namespace sl
