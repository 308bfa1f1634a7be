/*
 * Answers console lines for one engine. A line is split into words, matched to a command in the
 * registry and run, and what comes back or is thrown becomes one ok or err line; event lines
 * gathered by then are written ahead of it. Layers fill the registry and may hook signals to the
 * same event collector. The engine is made current around both attaching and executing.
 */
#include "automation/Console.h"

#include <istream>
#include <ostream>

#include "automation/CommandError.h"
#include "automation/CoreEvents.h"
#include "automation/FieldCommands.h"
#include "automation/HelpCommands.h"
#include "automation/LineTokenizer.h"
#include "automation/ObjectCommands.h"
#include "automation/OperationCommands.h"
#include "automation/SceneCommands.h"
#include "automation/TimeCommands.h"
#include "core/Engine.h"

namespace sl {

// Blank lines and # comments get no answer at all, not even ok.
static bool ignored(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r\n\v\f");
    return first == std::string::npos || line[first] == '#';
}

Console::Console(Engine& engine, std::ostream& out) : engine_(engine), out_(out), references_(engine) {
    // Installed first, so a later layer that reuses one of these names is refused it.
    for (const CommandLayer& own : {CoreEvents::layer(), TimeCommands::layer(), SceneCommands::layer(),
                                    ObjectCommands::layer(), FieldCommands::layer(), OperationCommands::layer(),
                                    HelpCommands::layer(commands_)})
        install(own);
}

bool Console::install(const CommandLayer& layer) {
    const bool allNew = commands_.add(layer.commands);
    if (layer.attach) {
        Engine::Scope scope(engine_);  // the signals of this engine's services
        layer.attach(engine_, events_);
    }
    return allNew;
}

void Console::reserve(const CommandLayer& layer) {
    commands_.reserve(layer.commands, "the " + layer.name + " is not built yet");
}

void Console::execute(const std::string& line) {
    if (ignored(line)) return;
    Engine::Scope scope(engine_);
    // The command runs before take(), so events it causes come out ahead of its own answer.
    const std::string reply = answer(line);
    for (const std::string& event : events_.take()) write("event " + event);
    write(reply);
    out_.flush();
}

int Console::run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) execute(line);
    return 0;
}

std::string Console::answer(const std::string& line) {
    std::string name;
    try {
        CommandRegistry::Match match = commands_.find(LineTokenizer::split(line));
        // Set only after find succeeds: its error for a wrong word count already carries the name,
        // and a prefix would double it.
        name = match.name;
        CommandCall call(engine_, references_, std::move(match.args));
        const std::string value = match.command->run(call);
        return value.empty() ? "ok" : "ok " + value;
    } catch (const CommandError& e) {
        return "err " + (name.empty() ? "" : name + ": ") + e.what();
    } catch (const std::exception& e) {
        return "err " + (name.empty() ? "" : name + ": ") + "failed: " + e.what();
    } catch (...) {
        return "err " + (name.empty() ? "" : name + ": ") + "failed";
    }
}

// One protocol line, whatever the texts inside it hold.
void Console::write(const std::string& line) {
    std::string out = line;
    for (char& ch : out)
        if (ch == '\n' || ch == '\r') ch = ' ';
    out_ << out << '\n';
}

}  // namespace sl
