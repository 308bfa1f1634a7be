/*
 * Reads and changes the engine's scene state from the console. Commands that take a scene first
 * pass its name through the build-list check, so an unknown name fails before the scene switcher
 * is asked to act. layer returns the handlers as a table and registers nothing itself.
 */
#include "automation/SceneCommands.h"

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "automation/FrameRunner.h"
#include "core/AsyncOperation.h"
#include "core/Engine.h"
#include "core/Scene.h"
#include "core/SceneSwitcher.h"
#include "core/Value.h"

namespace sl {

namespace {

constexpr double kMaxLoadTime = 1e6;

std::string sceneInBuildList(CommandCall& c, const Token& word) {
    const std::string name = ArgumentParser::name(word, "SCENE");
    if (!c.engine().scenes().inBuildList(name)) throw CommandError("no scene " + name + " in the build list");
    return name;
}

std::string getScene(CommandCall& c) { return quoteJson(c.engine().activeScene().name()); }

std::string setScene(CommandCall& c) {
    const std::string name = sceneInBuildList(c, c.arg(0));
    AsyncOperation load = c.engine().scenes().load(name, true);
    // A load that is already done runs no frames here; otherwise frames run until it is done, and
    // a false result means the frame limit came first.
    if (!load.isDone() && !FrameRunner::until(c.engine(), [&] { return load.isDone(); }))
        throw CommandError(name + " is still loading after " + std::to_string(FrameRunner::maxFrames) + " frames");
    // Done does not mean loaded, so failure is asked about separately once the wait is over.
    if (load.failed()) throw CommandError("cannot load " + name + " (the log says why)");
    return "";
}

std::string setLoadTime(CommandCall& c) {
    const std::string name = sceneInBuildList(c, c.arg(0));
    c.engine().scenes().setExtraLoadTime(name, ArgumentParser::number(c.arg(1), "S", 0, kMaxLoadTime));
    return "";
}

}  // namespace

CommandLayer SceneCommands::layer() {
    return {"engine core",
            {
                {"get scene", {"get scene", 0, 0, getScene}},
                {"set scene", {"set scene NAME", 1, 1, setScene}},
                {"set load-time", {"set load-time SCENE S", 2, 2, setLoadTime}},
            },
            {}};
}

}  // namespace sl
