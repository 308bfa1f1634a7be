// The console's contract against the game as built: every command docs/automation.md
// names is there, registered by exactly one layer, and the console has none it does
// not document.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleSession.h"

namespace {

std::vector<std::string> linesOf(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A command's name from the way it is written: its first word, and for `get` and
// `set` the word after when it names a sub-command rather than a field (REF.field).
std::string commandName(const std::string& written) {
    std::istringstream words(written);
    std::string first, second;
    words >> first >> second;
    static const std::regex subCommand("[a-z][a-z-]*");
    if ((first == "get" || first == "set") && std::regex_match(second, subCommand)) return first + " " + second;
    return first;
}

// The commands a text starts with: `a`, `b` / `c` (a remark in brackets) … up to the
// first word outside them. A flag (`--size`) is not a command.
std::vector<std::string> leadingCommands(const std::string& text) {
    std::vector<std::string> names;
    size_t at = 0;
    const auto skipSpaces = [&] {
        at = text.find_first_not_of(' ', at) == std::string::npos ? text.size() : text.find_first_not_of(' ', at);
    };
    for (skipSpaces(); at < text.size() && text[at] == '`'; skipSpaces()) {
        const size_t end = text.find('`', at + 1);
        if (end == std::string::npos) break;
        const std::string written = text.substr(at + 1, end - at - 1);
        if (written.rfind("-", 0) != 0) names.push_back(commandName(written));
        at = end + 1;
        skipSpaces();
        if (at < text.size() && text[at] == '(')
            at = text.find(')', at) == std::string::npos ? text.size() : text.find(')', at) + 1;
        skipSpaces();
        if (at < text.size() && (text[at] == '/' || text[at] == ',')) ++at;
    }
    return names;
}

// The commands the contract names: the first cell of each row of the Commands table,
// and the lead of each item of the Extensions that starts with one.
std::set<std::string> documentedCommands(const std::string& file) {
    const std::vector<std::string> lines = linesOf(file);
    std::set<std::string> names;
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("## ", 0) == 0) section = line.substr(3);
        std::vector<std::string> found;
        if (section == "Commands" && line.rfind("| `", 0) == 0) {
            static const std::regex cell(R"(^\|((?:[^|\\]|\\.)*)\|)");
            std::smatch m;
            if (std::regex_search(line, m, cell))
                found = leadingCommands(std::regex_replace(m[1].str(), std::regex(R"(\\\|)"), "|"));
        } else if (section == "Extensions" && line.rfind("- `", 0) == 0) {
            std::string item = line.substr(2);
            for (size_t next = i + 1; next < lines.size() && lines[next].rfind("  ", 0) == 0; ++next)
                item.append(" ").append(lines[next], 2);  // an item goes on over its indented lines
            found = leadingCommands(item);
        }
        names.insert(found.begin(), found.end());
    }
    return names;
}

TEST(ConsoleContract, EveryDocumentedCommandIsRegisteredOnceAndNoOtherIs) {
    const std::set<std::string> documented = documentedCommands(STUNTLINE_AUTOMATION_DOC);
    ASSERT_GT(documented.size(), 50u) << "the contract's commands are not where this test looks";
    for (const char* known : {"frames", "get store-text", "set steering", "get", "set", "touch", "help"})
        EXPECT_EQ(documented.count(known), 1u) << known << " is not found in the contract";

    ConsoleSession game;
    const ConsoleReply reply = game.send("help");
    ASSERT_EQ(reply.final.rfind("ok ", 0), 0u) << reply.final;
    for (const std::string& event : game.allEvents())
        EXPECT_EQ(event.find("registered twice"), std::string::npos) << event;
    const nlohmann::json registered = nlohmann::json::parse(reply.final.substr(3));

    for (const std::string& name : documented) {
        ASSERT_TRUE(registered.contains(name)) << name << " is documented but not registered";
        EXPECT_EQ(registered[name].get<std::string>().find("not built yet"), std::string::npos) << name;
    }
    for (const auto& [name, usage] : registered.items())
        EXPECT_EQ(documented.count(name), 1u) << name << " (" << usage << ") is registered but not documented";
    EXPECT_EQ(game.finish(), 0);
}

TEST(ConsoleContract, HelpGivesOneCommandsUsage) {
    ConsoleSession game;
    EXPECT_EQ(game.ok("help get store"), "ok \"get store KEY\"");
    EXPECT_EQ(game.ok("help \"set render-scale\""), "ok \"set render-scale auto|S\"");
    EXPECT_EQ(game.ok("help frames"), "ok \"frames N\"");
    EXPECT_EQ(game.send("help nothing").final, "err help: unknown command nothing (help lists them all)");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
