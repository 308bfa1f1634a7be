// The program's command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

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
        {{"--help"}, 0, "--gles", ""},
        {{"--help"}, 0, "--gl-check", ""},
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

TEST(DamagedStore, TheGameStartsTellsThePlayerAndKeepsTheFileAside) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("stuntline-damaged-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    const std::string garbage(5000, '\x5a');
    std::ofstream(dir + "/progress.db", std::ios::binary) << garbage;
    {
        ConsoleSession game({"--store", dir + "/progress.db"});
        const ConsoleReply r = game.send("frames 2");
        ASSERT_FALSE(r.events.empty());
        EXPECT_NE(r.events.front().find("could not be read"), std::string::npos) << r.events.front();
        EXPECT_EQ(game.ok("get active /Canvas/StoreNotice"), "ok true");
        EXPECT_NE(game.ok("get text /Canvas/StoreNotice").find("kept as"), std::string::npos);
        EXPECT_EQ(game.ok("get store Coins"), "ok 0");
        game.ok("set store Coins 5");
    }
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("progress.db.damaged-", 0) != 0) continue;
        ++kept;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage) << "kept byte for byte";
    }
    EXPECT_EQ(kept, 1);
    ConsoleSession again({"--store", dir + "/progress.db"});
    EXPECT_EQ(again.ok("get store Coins"), "ok 5") << "the new store keeps what was written after";
    again.ok("frames 2");
    EXPECT_EQ(again.ok("get active /Canvas/StoreNotice"), "ok false");
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, EndOfInputEndsTheConsoleCleanly) {
    ConsoleSession game;
    game.ok("frames 3");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
