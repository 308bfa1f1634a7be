#include "automation/TimeCommands.h"

#include <nlohmann/json.hpp>

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "automation/FrameRunner.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "core/Value.h"

namespace sl {

namespace {

// A sane upper bound, as most engines keep: a larger scale only makes physics jump.
constexpr double kMaxTimeScale = 100;
constexpr int kMaxFrameRate = 1000;

std::string frames(CommandCall& c) {
    FrameRunner::frames(c.engine(), ArgumentParser::wholeNumber(c.arg(0), "N", 0, FrameRunner::maxFrames));
    return "";
}

std::string wait(CommandCall& c) {
    const double seconds = ArgumentParser::number(c.arg(0), "S", 0, 1e12);
    const double frameSeconds = c.engine().frameSeconds();
    if (seconds / frameSeconds > double(FrameRunner::maxFrames))
        throw CommandError("S is too long: at most " + std::to_string(FrameRunner::maxFrames) + " frames (" +
                           formatDouble(double(FrameRunner::maxFrames) * frameSeconds) + " s at this frame rate)");
    FrameRunner::realSeconds(c.engine(), seconds);
    return "";
}

// How long the game itself took for the frames the console ran, without the time
// spent between commands: what a bot driving the game through the console costs the
// game, and what it does not.
std::string framesRun(CommandCall& c) {
    const FrameRunner::Tally t = FrameRunner::takeTally(c.engine());
    return nlohmann::json{{"frames", t.frames}, {"seconds", t.seconds}}.dump();
}

std::string getTimeScale(CommandCall&) { return formatFloat(Time::timeScale()); }

std::string setTimeScale(CommandCall& c) {
    Time::setTimeScale(float(ArgumentParser::number(c.arg(0), "X", 0, kMaxTimeScale)));
    return "";
}

std::string getFrameRate(CommandCall&) { return std::to_string(Application::targetFrameRate()); }

std::string setFrameRate(CommandCall& c) {
    const Token& word = c.arg(0);
    const bool platformDefault = !word.quoted && word.text == "-1";
    Application::setTargetFrameRate(
        platformDefault ? -1
                        : int(ArgumentParser::wholeNumber(word, "N (or -1: the platform default)", 1, kMaxFrameRate)));
    return "";
}

}  // namespace

CommandLayer TimeCommands::layer() {
    return {"engine core",
            {
                {"frames", {"frames N", 1, 1, frames}},
                {"wait", {"wait S", 1, 1, wait}},
                {"get frames-run", {"get frames-run", 0, 0, framesRun}},
                {"get timescale", {"get timescale", 0, 0, getTimeScale}},
                {"set timescale", {"set timescale X", 1, 1, setTimeScale}},
                {"get framerate", {"get framerate", 0, 0, getFrameRate}},
                {"set framerate", {"set framerate N", 1, 1, setFrameRate}},
            },
            {}};
}

}  // namespace sl
