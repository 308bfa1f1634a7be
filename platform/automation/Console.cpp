/*
 * Runs text commands against one engine and writes the replies. For each line execute() enters the
 * engine's scope, answer() finds and runs the command, and the collected events are written ahead
 * of the reply. answer() turns exceptions into err replies, so a failing command does not end the
 * loop in run().
 */
#include "automation/Console.h"

#include <istream>
#include <ostream>

#include "automation/CommandError.h"
#include "automation/CoreEvents.h"
#include "automation/DeviceCommands.h"
#include "automation/FieldCommands.h"
#include "automation/LineTokenizer.h"
#include "automation/ObjectCommands.h"
#include "automation/OperationCommands.h"
#include "automation/PendingCommands.h"
#include "automation/SceneCommands.h"
#include "automation/StoreCommands.h"
#include "automation/TimeCommands.h"
#include "core/Engine.h"
#include "device/LinkOpener.h"

namespace sl {

static bool ignored(const std::string& line) {
    // Leading blanks are skipped first, so an indented "# note" is ignored too.
    const size_t first = line.find_first_not_of(" \t\r\n\v\f");
    return first == std::string::npos || line[first] == '#';
}

Console::Console(Engine& engine, std::ostream& out) : engine_(engine), out_(out), references_(engine) {
    LinkOpener::setLaunchEnabled(false);
    CoreEvents::install(events_, engine_);
    TimeCommands::install(commands_);
    SceneCommands::install(commands_);
    StoreCommands::install(commands_);
    DeviceCommands::install(commands_);
    ObjectCommands::install(commands_);
    FieldCommands::install(commands_);
    OperationCommands::install(commands_);
    PendingCommands::install(commands_);
}

void Console::execute(const std::string& line) {
    if (ignored(line)) return;
    Engine::Scope scope(engine_);
    // The command has to run before take(), since running it is what raises its events; the reply
    // is held back until they are written.
    const std::string reply = answer(line);
    for (const std::string& event : events_.take()) write("event " + event);
    write(reply);
    // Flushed for each line, so a program driving the console through a pipe is not left waiting
    // on a buffer.
    out_.flush();
}

int Console::run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) execute(line);
    return 0;
}

std::string Console::answer(const std::string& line) {
    // Declared outside the try so the handlers can use it. It stays empty until find() succeeds,
    // whose word count message already names the command and would otherwise carry the name twice.
    std::string name;
    try {
        CommandRegistry::Match match = commands_.find(LineTokenizer::split(line));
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
    // A line break inside a text would look like a further answer, so "a\nb" goes out as "a b".
    for (char& ch : out)
        if (ch == '\n' || ch == '\r') ch = ' ';
    out_ << out << '\n';
}

}  // namespace sl
