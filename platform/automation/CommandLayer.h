#pragma once
// One layer's part of the console, declared in that layer next to what it drives: the
// layer's name as a refusal gives it ("physics layer"), its commands, and what else
// installing it does (listening to the layer's signals for `event` lines, putting its
// stand-ins under the console's script). Every command comes in through one of these:
//
//   CommandLayer PhysicsCommands::layer() {
//       return {"physics layer", {{"get velocity", {"get velocity OBJ", 1, 1, velocity}}}, {}};
//   }
//
// The app hands the console the layers it is built with (Console::install); a console
// without a layer may reserve it (Console::reserve), so its commands answer
// `err NAME: the LAYER is not built yet`. A layer's commands can be listed without
// installing it, so names and usage stay known before the layer is up.
#include <functional>
#include <string>

#include "automation/CommandRegistry.h"

namespace sl {

class Engine;
class EventCollector;

struct CommandLayer {
    std::string name;
    CommandTable commands;
    // Run once when the layer is installed, with the console's engine current; may be empty.
    std::function<void(Engine&, EventCollector&)> attach;
};

}  // namespace sl
