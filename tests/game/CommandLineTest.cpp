// The program's command line.
#include <gtest/gtest.h>

#include "ConsoleSession.h"

namespace {

struct Case {
    std::vector<std::string> args;
    int status;
    const char* stdoutHas;
    const char* stderrHas;
};

TEST(CommandLine, FlagsAnswerAsDocumented) {
    const Case cases[] = {
        {{"--help"}, 0, "--headless", ""},
        {{"--version"}, 0, "stuntline ", ""},
        {{"--fly"}, 2, "", "unknown option '--fly'"},
        {{"--store"}, 2, "", "option --store needs a value"},
        {{"--network", "maybe"}, 2, "", "--network takes on or off"},
        {{"--headless", "--assets", "/nonexistent"}, 1, "", "/nonexistent/Scenes/build.json"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        const int status = runProgram(c.args, out, err);
        const std::string what = c.args.front();
        EXPECT_EQ(status, c.status) << what;
        EXPECT_NE(out.find(c.stdoutHas), std::string::npos) << what << ": " << out;
        EXPECT_NE(err.find(c.stderrHas), std::string::npos) << what << ": " << err;
    }
}

TEST(CommandLine, NetworkFlagSetsTheReachabilityTheGameStartsWith) {
    ConsoleSession offline({"--network", "off"});
    EXPECT_EQ(offline.ok("get network"), "ok off");
    ConsoleSession online;
    EXPECT_EQ(online.ok("get network"), "ok on") << "the settings file says reachable";
}

TEST(CommandLine, EndOfInputEndsTheConsoleCleanly) {
    ConsoleSession game;
    game.ok("frames 3");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
