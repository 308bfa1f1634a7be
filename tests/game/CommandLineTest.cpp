// The program's command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "ConsoleSession.h"

namespace {

// One run of the program: its arguments, the exit status expected and a piece of text each stream
// must contain. An empty piece is found at position 0 of any output, so it leaves that stream
// unchecked.
struct Case {
    std::vector<std::string> args;
    int status;
    const char* stdoutHas;
    const char* stderrHas;
};

TEST(CommandLine, FlagsAnswerAsDocumented) {
    // Status 2 means the command line itself was refused, 1 that it was understood but the game
    // could not start, as with an assets folder that is not there. The refused values sit at the
    // edges of what is allowed: 16385 is one past the largest side, 99999999999 does not fit a
    // 32-bit int and must not wrap into range, 0.4 lies just under the smallest scale, and 4x or
    // 0.7x start with a good number but have text after it.
    const Case cases[] = {
        {{"--help"}, 0, "--headless", ""},
        {{"--help"}, 0, "--gles", ""},
        {{"--help"}, 0, "--gl-check", ""},
        {{"--version"}, 0, "stuntline ", ""},
        {{"--fly"}, 2, "", "unknown option '--fly'"},
        {{"--store"}, 2, "", "option --store needs a value"},
        {{"--network", "maybe"}, 2, "", "--network takes on or off"},
        {{"--help"}, 0, "--size WxH", ""},
        {{"--size"}, 2, "", "option --size needs a value"},
        {{"--size", "1280"}, 2, "", "option --size takes WIDTHxHEIGHT in pixels, each from 1 to 16384 (such as 1280x720), not '1280'"},
        {{"--size", "0x720"}, 2, "", "not '0x720'"},
        {{"--size", "1280x720x3"}, 2, "", "not '1280x720x3'"},
        {{"--size", "-1280x720"}, 2, "", "not '-1280x720'"},
        {{"--size", "1280x 720"}, 2, "", "not '1280x 720'"},
        {{"--size", "16385x720"}, 2, "", "not '16385x720'"},
        {{"--size", "99999999999x1"}, 2, "", "not '99999999999x1'"},
        {{"--help"}, 0, "--msaa 0|2|4|8", ""},
        {{"--msaa"}, 2, "", "option --msaa needs a value"},
        {{"--msaa", "3"}, 2, "", "option --msaa takes 0, 2, 4 or 8 samples, not '3'"},
        {{"--msaa", "4x"}, 2, "", "not '4x'"},
        {{"--help"}, 0, "--render-scale auto|S", ""},
        {{"--render-scale"}, 2, "", "option --render-scale needs a value"},
        {{"--render-scale", "0.4"}, 2, "", "option --render-scale takes auto or a scale from 0.5 to 1 (such as 0.75), not '0.4'"},
        {{"--render-scale", "1.5"}, 2, "", "not '1.5'"},
        {{"--render-scale", "Auto"}, 2, "", "not 'Auto'"},
        {{"--render-scale", "0.7x"}, 2, "", "not '0.7x'"},
        {{"--headless", "--assets", "/nonexistent"}, 1, "", "/nonexistent/Scenes/build.json"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        const int status = runProgram(c.args, out, err);
        // Only the first argument labels a failure, so cases of the same option are told apart by
        // the output printed after it.
        const std::string what = c.args.front();
        EXPECT_EQ(status, c.status) << what;
        EXPECT_NE(out.find(c.stdoutHas), std::string::npos) << what << ": " << out;
        EXPECT_NE(err.find(c.stderrHas), std::string::npos) << what << ": " << err;
    }
}

// Each option's description, its continuation lines joined, ends on a whole phrase:
// not on a comma, nor on a word that needs another after it.
TEST(CommandLine, HelpDescribesEachOptionToTheEndOfItsPhrase) {
    std::string out, err;
    ASSERT_EQ(runProgram({"--help"}, out, err), 0) << err;
    std::vector<std::string> entries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 tests only the start of the line. Two spaces and a dash pair open
        // an entry; six or more spaces continue the last one, joined by a single space in place of
        // the indent. Other lines, such as a heading, belong to no entry and are dropped.
        if (line.rfind("  --", 0) == 0) entries.push_back(line.substr(2));
        else if (line.rfind("      ", 0) == 0 && !entries.empty()) entries.back().append(" ").append(line, line.find_first_not_of(' '));
    }
    // With no entries the loop below would pass without having checked anything.
    ASSERT_FALSE(entries.empty()) << out;
    const std::set<std::string> dangling = {"the", "a", "an", "of", "to", "at", "in", "on", "by", "and", "or", "UI's", "its"};
    for (const std::string& entry : entries) {
        // For an entry without a space find_last_of gives npos, and npos + 1 wraps to 0, so the
        // whole entry counts as its last word. A word with a comma attached, such as "the,", is
        // not in the set, but the check on the last character catches it.
        const std::string last = entry.substr(entry.find_last_of(' ') + 1);
        EXPECT_FALSE(dangling.count(last)) << "ends mid-phrase: " << entry;
        EXPECT_EQ(std::string(",;:").find(entry.back()), std::string::npos) << "ends mid-phrase: " << entry;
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
    // The same bytes are compared with the file kept aside further down, so the damaged content
    // must stay in this variable.
    const std::string garbage(5000, '\x5a');
    std::ofstream(dir + "/progress.db", std::ios::binary) << garbage;
    {
        // The first session lives only in this block, so it is destroyed before the folder is
        // listed and a second session opens the same store.
        ConsoleSession game({"--store", dir + "/progress.db"});
        const ConsoleReply r = game.send("frames 2");
        // An ASSERT, because front() on an empty list is undefined. The message about the store
        // has to be the very first event, ahead of anything else the frames report.
        ASSERT_FALSE(r.events.empty());
        EXPECT_NE(r.events.front().find("could not be read"), std::string::npos) << r.events.front();
        EXPECT_EQ(game.ok("get active /Canvas/StoreNotice"), "ok true");
        EXPECT_NE(game.ok("get text /Canvas/StoreNotice").find("kept as"), std::string::npos);
        EXPECT_EQ(game.ok("get store Coins"), "ok 0");
        // Written after the damage was found, to show below that the replacement store really
        // saves.
        game.ok("set store Coins 5");
    }
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        // Whatever follows the prefix in the name is left open; the new progress.db does not match
        // and is skipped. Exactly one copy is expected in the end.
        if (entry.path().filename().string().rfind("progress.db.damaged-", 0) != 0) continue;
        ++kept;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage) << "kept byte for byte";
    }
    EXPECT_EQ(kept, 1);
    ConsoleSession again({"--store", dir + "/progress.db"});
    EXPECT_EQ(again.ok("get store Coins"), "ok 5") << "the new store keeps what was written after";
    // As many frames as the first session ran before its notice was found showing, so a notice
    // wrongly raised again would be seen here too.
    again.ok("frames 2");
    EXPECT_EQ(again.ok("get active /Canvas/StoreNotice"), "ok false");
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, SizeFlagSetsTheSizeTheHeadlessUiIsLaidOutAt) {
    ConsoleSession standard;
    standard.ok("frames 1");
    EXPECT_EQ(standard.ok("get ui-rect /Canvas"), "ok 0 0 1280 720");
    // This size has a wider shape than the standard one, about 2.22 to 1 against 1.78 to 1, so a
    // canvas merely scaled up from 1280 by 720 would not match.
    ConsoleSession wide({"--size", "2400x1080"});
    wide.ok("frames 1");
    EXPECT_EQ(wide.ok("get ui-rect /Canvas"), "ok 0 0 2400 1080");
}

// Without a display the windowed game stops at once and says how to run without a
// window, rather than run on unseen behind one of SDL's invisible video drivers.
TEST(CommandLine, NoDisplayIsAnErrorThatPointsToHeadless) {
    // An optional tells a variable that was unset from one set to an empty value. The values are
    // copied into strings because the pointer from getenv may not survive a later change to the
    // environment.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        ::unsetenv(name);
    }
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("stuntline-no-display-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    // Hides the Case at the top of the file within this test.
    struct Case {
        const char* display;  // nullptr: unset
        std::vector<std::string> extra;
        const char* words;
    } cases[] = {
        {nullptr, {}, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {nullptr, {"--console"}, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {":65000", {}, "the display could not be opened (DISPLAY=:65000)"},
    };
    for (const Case& c : cases) {
        // The variable is set for this one run and removed straight after it, so each case starts
        // without a display whatever the order of the table.
        if (c.display) ::setenv("DISPLAY", c.display, 1);
        // The store and the data folder both point into the temporary folder, which keeps these
        // runs away from a player's own progress.
        std::vector<std::string> args = {"--store", dir + "/progress.db", "--data-dir", dir};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::string out, err;
        const int status = runProgram(args, out, err, 60);
        ::unsetenv("DISPLAY");
        const std::string what =
            std::string(c.display ? c.display : "no DISPLAY") + (c.extra.empty() ? "" : " --console");
        EXPECT_EQ(status, 1) << what << ": " << err;
        EXPECT_NE(err.find(c.words), std::string::npos) << what << ": " << err;
        EXPECT_NE(err.find("use --headless to run without one"), std::string::npos) << what << ": " << err;
    }
    // Later tests in this process need the environment as it was. Variables that were unset stay
    // so, as each pass above ends by removing DISPLAY. The checks in the loop are EXPECTs, so a
    // failed one still gets here; an ASSERT would return early and skip the restoring.
    for (const auto& [name, value] : saved)
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, EndOfInputEndsTheConsoleCleanly) {
    ConsoleSession game;
    // The frames make sure a game already running, not one still starting, meets the end of its
    // input.
    game.ok("frames 3");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
