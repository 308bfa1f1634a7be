/*
 * Maps command names to handlers and picks the one a line means. One map holds both real commands
 * and reserved names, told apart by the refusal text: empty means the command runs. Adding may
 * replace a reserved entry but not a real one, and find returns a match with the leftover words
 * already counted.
 */
#include "automation/CommandRegistry.h"

#include <limits>

#include "automation/CommandError.h"
#include "core/DebugLog.h"

namespace sl {

bool CommandRegistry::add(const std::string& name, Command command) {
    auto it = entries_.find(name);
    if (it != entries_.end() && it->second.refusal.empty()) {
        DebugLog::error("console command \"" + name + "\" is registered twice; the first one stays");
        return false;
    }
    entries_[name] = Entry{std::move(command), {}};
    return true;
}

bool CommandRegistry::add(const CommandTable& commands) {
    bool allNew = true;
    // add stands left of && so the rest of the table is still registered after one name is
    // refused.
    for (const auto& [name, command] : commands) allNew = add(name, command) && allNew;
    return allNew;
}

// The usage stays the command's own, so a listing shows it before the layer is up.
void CommandRegistry::reserve(const CommandTable& commands, const std::string& reason) {
    for (const auto& [name, command] : commands) {
        if (entries_.count(name)) continue;
        // Accepts any number of arguments, so the caller reads the reason and not a usage error.
        Command refusal{command.usage, 0, std::numeric_limits<size_t>::max(),
                        [reason](CommandCall&) -> std::string { throw CommandError(reason); }};
        entries_[name] = Entry{std::move(refusal), reason};
    }
}


std::vector<CommandRegistry::Listing> CommandRegistry::listing() const {
    std::vector<Listing> out;
    for (const auto& [name, entry] : entries_) out.push_back({name, entry.command.usage, entry.refusal});
    return out;
}

const CommandRegistry::Entry* CommandRegistry::lookup(const std::vector<Token>& words, size_t count) const {
    if (words.size() < count) return nullptr;
    std::string name;
    for (size_t i = 0; i < count; ++i) {
        if (words[i].quoted) return nullptr;  // command names are plain words
        name += (i ? " " : "") + words[i].text;
    }
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

CommandRegistry::Match CommandRegistry::find(const std::vector<Token>& words) const {
    // The two-word name is tried first: with both registered, "get position Coin" finds "get
    // position" with one argument, while "frames 5" matches no pair and falls back to "frames".
    size_t nameWords = 2;
    const Entry* entry = lookup(words, 2);
    if (!entry) {
        nameWords = 1;
        entry = lookup(words, 1);
    }
    if (!entry) throw CommandError("unknown command " + (words.empty() ? std::string("(none)") : words[0].text));
    Match m;
    for (size_t i = 0; i < nameWords; ++i) m.name += (i ? " " : "") + words[i].text;
    // Points into the map, whose nodes stay put when other names are added.
    m.command = &entry->command;
    m.args.assign(words.begin() + nameWords, words.end());
    if (m.args.size() < entry->command.minArgs || m.args.size() > entry->command.maxArgs)
        throw CommandError(m.name + ": wrong number of arguments (usage: " + entry->command.usage + ")");
    return m;
}

}  // namespace sl
