// The console as a whole: input handling, events outside commands, scene loads that
// take time, and commands that later layers register.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConsoleFixture.h"
#include "automation/CommandError.h"
#include "core/DebugLog.h"
#include "core/GameObject.h"
#include "core/Signal.h"

namespace sl::test {
namespace {

using ConsoleTest = ConsoleFixture;
using Lines = std::vector<std::string>;

TEST_F(ConsoleTest, BlankAndCommentLinesWriteNothing) {
    // Blanks may come before the #, and a carriage return counts as blank, so input with Windows
    // line ends works too.
    EXPECT_EQ(run({"", "   ", "\t\r", "# frames 5", "   # indented comment"}), Lines{});
    EXPECT_EQ(one("get Probe.ticks"), "ok 0");
}

TEST_F(ConsoleTest, RunReadsEveryLineToTheEndOfInput) {
    std::istringstream in("get scene\r\n\n# note\nfly\nframes 2");  // no newline at the end
    // Five lines go in and three answers come out, as the blank line and the note write nothing.
    // The return value is 0 although one command failed.
    EXPECT_EQ(console_->run(in), 0);
    EXPECT_EQ(out_.str(), "ok \"Alpha\"\nerr unknown command fly\nok\n");
}

TEST_F(ConsoleTest, EventsBetweenCommandsComeBeforeTheNextAnswer) {
    DebugLog::log("outside");
    // The comment line gives no answer and so does not bring the event out; the next real command
    // does. The second run shows that an event is written only once.
    EXPECT_EQ(run({"# a comment keeps them waiting", "get scene"}), (Lines{"event log \"outside\"", "ok \"Alpha\""}));
    EXPECT_EQ(run({"get scene"}), Lines{"ok \"Alpha\""});
}

TEST_F(ConsoleTest, SetSceneRunsFramesUntilTheLoadIsDone) {
    EXPECT_EQ(one("set load-time Beta 0.5"), "ok");
    const auto before = engine_.clock().frame();
    EXPECT_EQ(run({"set scene Beta"}), (Lines{"event music off", "event scene Beta", "ok"}));
    // Frames here last 1/60 s, so a load of 0.5 s takes 0.5 × 60 = 30 of them. A load time of 0
    // still needs one frame, as checked below.
    EXPECT_EQ(engine_.clock().frame() - before, 30u);

    EXPECT_EQ(one("set load-time Alpha 0"), "ok");
    const auto again = engine_.clock().frame();
    EXPECT_EQ(run({"set scene Alpha"}), (Lines{"event music on", "event scene Alpha", "ok"}));
    EXPECT_EQ(engine_.clock().frame() - again, 1u);
}

// Every frame a command runs is in the tally, whichever command ran it, and only those:
// the time between commands is not.
TEST_F(ConsoleTest, FramesRunTalliesTheFramesOfEveryCommandAndStartsAgainWhenAsked) {
    // Reading the tally also sets it back to zero, so this answer is thrown away.
    one("get frames-run");  // whatever ran before
    EXPECT_EQ(run({"frames 3", "wait 0.1", "set load-time Beta 0.5", "set scene Beta"}),
              (Lines{"ok", "ok", "ok", "event music off", "event scene Beta", "ok"}));
    // substr(3) cuts off the leading "ok " and leaves the JSON.
    const auto tally = nlohmann::json::parse(one("get frames-run").substr(3));
    // 3 from frames, 0.1 × 60 = 6 from wait and 30 from the scene load; setting the load time runs
    // none.
    EXPECT_EQ(tally["frames"], 3 + 6 + 30);
    EXPECT_GT(tally["seconds"].get<double>(), 0);
    const auto again = nlohmann::json::parse(one("get frames-run").substr(3));
    EXPECT_EQ(again["frames"], 0);
    EXPECT_EQ(again["seconds"], 0);
}

TEST_F(ConsoleTest, ABrokenSceneIsReportedAndTheCurrentOneStays) {
    const auto before = engine_.clock().frame();
    const Lines out = run({"set scene Broken"});
    ASSERT_EQ(out.size(), 2u);
    // rfind() with position 0 tests whether the text starts this way, which leaves the rest of the
    // message free to change.
    EXPECT_EQ(out[0].rfind("event log \"cannot load scene \\\"Broken\\\": ", 0), 0u) << out[0];
    EXPECT_NE(out[0].find("NoSuchClass"), std::string::npos) << out[0];
    EXPECT_EQ(out[1], "err set scene: cannot load Broken (the log says why)");
    // The load fails before any frame runs, so the clock has not moved.
    EXPECT_EQ(engine_.clock().frame(), before);
    EXPECT_EQ(one("get scene"), "ok \"Alpha\"");
}

TEST_F(ConsoleTest, LaterLayersAddCommandsAndEvents) {
    static Signal<int> honked;  // a signal outlives the collectors that listen to it
    console_->events().listen(honked, [](int times) { return "honk " + std::to_string(times); });
    // The two numbers after each usage text are the fewest and the most arguments allowed. "get
    // velocity" was only reserved by the fixture, so installing it succeeds.
    EXPECT_TRUE(
        console_->install({"test layer",
                           {{"get velocity",
                             {"get velocity OBJ", 1, 1,
                              [](CommandCall& c) { return c.references().object(c.arg(0)).path() + " 0 0 0"; }}},
                            {"honk",
                             {"honk [N]", 0, 1,
                              [&](CommandCall& c) {
                                  // The text of a CommandError becomes the answer, after "err" and
                                  // the command's name.
                                  if (c.size() == 1 && c.arg(0).text == "no") throw CommandError("not now");
                                  // Without arguments this sends 0, hence "event honk 0" ahead of
                                  // the answer. The empty string returned makes that answer a bare
                                  // "ok".
                                  honked.emit(int(c.size()));
                                  return std::string();
                              }}}},
                           {}}));

    // "honk 2 3" has two arguments where one is the most, so it is refused before the function
    // runs and no honk event appears.
    EXPECT_EQ(run({"get velocity Probe", "honk", "honk 2 3", "honk no"}),
              (Lines{"ok /Game 0 0 0", "event honk 0", "ok", "err honk: wrong number of arguments (usage: honk [N])",
                     "err honk: not now"}));

    // A name is registered once; the first command stays.
    EXPECT_FALSE(console_->install(
        {"test layer", {{"frames", {"frames", 0, 0, [](CommandCall&) { return std::string("hijacked"); }}}}, {}}));
    // The refused registration was logged outside any command, so it shows ahead of this answer.
    // The plain "ok" proves that the first "frames" ran and not the new one.
    EXPECT_EQ(run({"frames 1"}),
              (Lines{"event log \"console command \\\"frames\\\" is registered twice; the first one stays\"", "ok"}));
}

// A reserved name is listed with its usage and why it does not run yet; once its layer
// comes, it lists as any other.
TEST_F(ConsoleTest, HelpListsEveryCommandReservedOrNot) {
    const nlohmann::json all = nlohmann::json::parse(one("help").substr(3));
    EXPECT_EQ(all["frames"], "frames N");
    EXPECT_EQ(all["get store"], "get store KEY");
    EXPECT_EQ(all["press"], "press OBJ (the UI layer is not built yet)");
    EXPECT_EQ(all["help"], "help [COMMAND]");
    // A command name of two words is found with or without quotes. Three words are too many
    // arguments, which is a different error from an unknown name.
    EXPECT_EQ(run({"help get velocity", "help \"get velocity\"", "help set", "help get nothing", "help a b c"}),
              (Lines{"ok \"get velocity OBJ (the physics layer is not built yet)\"",
                     "ok \"get velocity OBJ (the physics layer is not built yet)\"", "ok \"set REF.field VALUE\"",
                     "err help: unknown command get nothing (help lists them all)",
                     "err help: wrong number of arguments (usage: help [COMMAND])"}));
    // Installing the command replaces the reserved entry, so the note about the layer is gone from
    // the help text.
    console_->install({"physics layer", {{"get velocity", {"get velocity OBJ", 1, 1, [](CommandCall&) {
                                                                return std::string("0 0 0");
                                                            }}}},
                       {}});
    EXPECT_EQ(one("help get velocity"), "ok \"get velocity OBJ\"");
}

TEST_F(ConsoleTest, AnExceptionInAnOperationIsAnErrNotACrash) {
    EXPECT_TRUE(console_->install(
        {"test layer",
         {{"boom", {"boom", 0, 0, [](CommandCall&) -> std::string { throw std::runtime_error("bad thing"); }}}},
         {}}));
    // Other exceptions are marked "failed:", unlike a CommandError, and the next command is
    // answered as usual.
    EXPECT_EQ(run({"boom", "get scene"}), (Lines{"err boom: failed: bad thing", "ok \"Alpha\""}));
}

TEST_F(ConsoleTest, NothingALineSaysEndsTheConsole) {
    // The length is given because the text holds a zero byte: 9 characters, the zero and the x
    // make 11. Without it the string would end after "get scene".
    std::string nul("get scene\0x", 11);
    const Lines lines = {std::string(100000, 'x'),
                         std::string(5000, '"'),
                         nul,
                         "\xff\xfe get",
                         "get \"\xff\"",
                         "[[[[",
                         "...",
                         "/",
                         "get /",
                         "call /.",
                         "find []",
                         "get Probe.items[0].items[0].items",
                         std::string(2000, '.') + "x",
                         "set Probe.title \"" + std::string(3000, '\\') + "\""};
    for (const auto& line : lines) {
        const Lines out = run({line});
        // Whether a line is accepted does not matter here, only that it gets exactly one answer,
        // ok or err.
        ASSERT_EQ(out.size(), 1u) << line.substr(0, 40);
        EXPECT_TRUE(out[0].rfind("err ", 0) == 0 || out[0].rfind("ok", 0) == 0) << out[0];
    }
    EXPECT_EQ(one("get scene"), "ok \"Alpha\"");
}

}  // namespace
}  // namespace sl::test
