#pragma once
// The automation console (docs/automation.md): one command per line, then
// the `event` lines of what happened while it ran, then one final `ok`, `ok VALUE`
// or `err MESSAGE`. A refused line changes nothing, and nothing a line says ends the
// process. Events that fire between commands come out before the next answer.
//
// Beyond that contract, the console also:
//   - ignores empty lines and lines starting with `#` (no output at all);
//   - takes a quoted JSON word wherever it takes a word, so that a path may hold
//     spaces: get active "/Coins/Gold Coin";
//   - reads members of members: LevelLoading.player.speed;
//   - takes `none` as an operation argument or field value (no object);
//   - has `set scene NAME` (an immediate load, frames run until it is done),
//     `set REF.field VALUE` and `set active OBJ true|false`;
//   - lists its commands and their usage with `help` (HelpCommands.h).
// No command runs more than FrameRunner::maxFrames frames.
//
// It comes with the commands of the engine's core (time, scenes, objects, fields,
// operations) and its events (scene activations, log lines, quit requests); every
// other layer brings its own through install() (CommandLayer.h), wired by the app.
// The engine must outlive the console.
#include <iosfwd>
#include <string>

#include "automation/CommandLayer.h"
#include "automation/CommandRegistry.h"
#include "automation/EventCollector.h"
#include "automation/ReferenceResolver.h"

namespace sl {

class Engine;

class Console {
public:
    Console(Engine& engine, std::ostream& out);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void execute(const std::string& line);
    // Every line until the end of input; returns the exit status (0).
    int run(std::istream& in);

    // Adds the layer's commands and runs its attach step; false when one of its names
    // was registered already (that one keeps its first command).
    bool install(const CommandLayer& layer);
    // The layer's commands answer `err NAME: the LAYER is not built yet` until installed.
    void reserve(const CommandLayer& layer);

    const CommandRegistry& commands() const { return commands_; }
    EventCollector& events() { return events_; }

private:
    std::string answer(const std::string& line);
    void write(const std::string& line);

    Engine& engine_;
    std::ostream& out_;
    EventCollector events_;
    ReferenceResolver references_;
    CommandRegistry commands_;
};

}  // namespace sl
