/*
 * Checks which links LinkOpener accepts, what it announces and logs, and how it starts the opener
 * program. The fixture keeps launching off, so the validation table runs without starting
 * anything; the launch tests turn it on after naming a program of their own. An accepted link is
 * announced through opened(), a refused one leaves a single error in the log. The launch tests go
 * further and look at the arguments the program received, at child processes left behind, and at a
 * program that does not exist.
 */
#include "device/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "Emulation.h"
#include "LogCapture.h"
#include "TempDir.h"

namespace sl {
namespace {

// Launching is off unless a test turns it on; opened() is recorded.
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LinkOpener::setLaunchEnabled(false);
        id_ = LinkOpener::opened().connect([this](const std::string& url) { opened.push_back(url); });
    }
    // Launching and the opener program are static settings, so they are put back here, or a later
    // test could start a real browser or a script that is already deleted.
    void TearDown() override {
        id_.disconnect();
        LinkOpener::setLaunchEnabled(false);
        LinkOpener::setOpenerProgram("xdg-open");
    }

    test::LogCapture log;
    std::vector<std::string> opened;

private:
    sl::Connection id_;
};

struct LinkCase {
    const char* label;
    std::string url;
    bool accepted;
};
// gtest finds this by its name and prints the label in place of the whole case, which may hold
// control characters or a link of a megabyte.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

class LinkValidationTest : public LinkOpenerTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkValidationTest, OnlyWellFormedWebLinksAreAnnounced) {
    const LinkCase& link = GetParam();
    // The return value is the verdict on the link alone. Launching is off here, and an accepted
    // link still returns true and is announced.
    EXPECT_EQ(LinkOpener::open(link.url), link.accepted);

    if (link.accepted) {
        EXPECT_EQ(opened, std::vector{link.url});
        EXPECT_EQ(log.size(), 0u) << log.all();
    } else {
        EXPECT_TRUE(opened.empty());
        const auto errors = log.at(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << log.all();
        // Named as a JSON string, so control characters show escaped; a long link by
        // its beginning only, so the line stays short.
        const std::string named = nlohmann::json(link.url.substr(0, 100)).dump();
        // The closing quote is cut off before the search, because in the log a shortened link need
        // not end right after its first 100 characters.
        EXPECT_NE(errors[0].find(named.substr(0, named.size() - 1)), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 400u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkValidationTest,
    ::testing::Values(LinkCase{"Http", "http://example.com", true},
                      LinkCase{"Https", "https://example.com/path?q=1&r=2#top", true},
                      LinkCase{"UpperCaseScheme", "HTTPS://EXAMPLE.COM/", true},
                      LinkCase{"MixedCaseScheme", "hTTp://example.com", true},
                      LinkCase{"Ftp", "ftp://example.com/file", false},
                      LinkCase{"Javascript", "javascript:alert(1)", false},
                      LinkCase{"File", "file:///etc/passwd", false},
                      LinkCase{"NoSlashes", "https:example.com", false},
                      LinkCase{"LookalikeScheme", "httpsx://example.com", false},
                      LinkCase{"OptionLike", "--help", false},
                      LinkCase{"NoHost", "https://", false},
                      LinkCase{"EmptyHost", "http:///etc/passwd", false},
                      LinkCase{"InnerSpace", "https://example.com/a b", false},
                      LinkCase{"LeadingSpace", " https://example.com", false},
                      LinkCase{"Tab", "https://example.com/\tx", false},
                      LinkCase{"Newline", "https://example.com/\nevent quit", false},
                      LinkCase{"Nul", std::string("https://example.com/\0x", 21), false},
                      LinkCase{"Delete", "https://exa\x7fmple.com", false},
                      LinkCase{"Escape", "https://example.com/\x1b[2J", false},
                      LinkCase{"LongestAccepted", "https://example.com/" + std::string(2048 - 20, 'a'), true},
                      LinkCase{"OneTooLong", "https://example.com/" + std::string(2049 - 20, 'a'), false},
                      LinkCase{"Huge", "https://example.com/" + std::string(1 << 20, 'a'), false},
                      LinkCase{"ShellCommandInScheme", "$(reboot)https://example.com", false},
                      LinkCase{"ShellMetacharactersInPath", "https://example.com/a;b|c&d$(e)`f`>g<h'i\"j", true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LinkOpenerTest, EmptyLinkOpensNothing) {
    EXPECT_FALSE(LinkOpener::open(""));
    EXPECT_TRUE(opened.empty());
    // An empty link is refused like a malformed one, but it counts as information and not as an
    // error.
    EXPECT_EQ(log.at(LogLevel::Info), std::vector<std::string>{"No link to open"});
    EXPECT_TRUE(log.at(LogLevel::Error).empty());
}

// Reads the NUL-separated arguments the fake opener wrote, waiting for it to run.
std::vector<std::string> waitForArguments(const std::string& file) {
    // Waits at most about 5 seconds, 500 tries of 10 ms. If the file never appears the result is
    // an empty list, so the caller's comparison fails instead of hanging.
    for (int tries = 0; tries < 500 && !std::filesystem::exists(file); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::vector<std::string> arguments;
    std::string argument;
    while (std::getline(content, argument, '\0')) arguments.push_back(argument);
    return arguments;
}

// True once this process has no child left unreaped (running or zombie).
bool waitUntilNoChildren() {
    for (int tries = 0; tries < 500; ++tries) {
        siginfo_t info{};
        // WNOWAIT leaves a finished child unreaped, so this check cannot clean up the zombie it is
        // looking for. WNOHANG makes the call return 0 while a child is still running; only ECHILD
        // says that none is left.
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(LinkOpenerTest, OpenerGetsTheLinkAsOneVerbatimArgumentWithoutAShell) {
    test::TempDir dir;
    const std::string script = dir.file("fake-opener");
    // The script writes its arguments to a temporary name and then renames it. waitForArguments
    // goes by the file's existence, so it must not see the file half written. The NUL after each
    // argument shows where one ends, even if it holds spaces or newlines.
    std::ofstream(script) << "#!/bin/sh\n"
                             "out=\"$(dirname \"$0\")/argv\"\n"
                             "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
    ::chmod(script.c_str(), 0700);
    LinkOpener::setOpenerProgram(script);
    LinkOpener::setLaunchEnabled(true);

    // Links hold no spaces, so the shell words are glued with ${IFS}.
    const std::string marker = dir.file("pwned");
    // Were a shell to read them, the first link would delete the temp folder with the script in
    // it, and the second would create the marker. The checks after the loop look for both effects.
    const std::vector<std::string> links = {
        "https://example.com/x;rm${IFS}-rf${IFS}" + dir.path().string() + "&&true",
        "https://example.com/$(touch${IFS}" + marker + ")`touch${IFS}" + marker + "`|cat>" + marker,
    };
    for (const std::string& link : links) {
        // Without this the second round would find the first link's file and not wait for its own.
        std::filesystem::remove(dir.file("argv"));
        ASSERT_TRUE(LinkOpener::open(link));
        EXPECT_EQ(waitForArguments(dir.file("argv")), std::vector{link});
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(std::filesystem::exists(script)) << "rm -rf ran";
    EXPECT_TRUE(waitUntilNoChildren()) << "the opener was left as a zombie";
    EXPECT_TRUE(log.at(LogLevel::Error).empty()) << log.all();
}

TEST_F(LinkOpenerTest, MissingOpenerIsAnErrorButTheLinkIsStillAnnounced) {
    SKIP_WHEN_EMULATED("qemu-user runs posix_spawn's child as a plain fork, so a failed exec "
                       "is never reported back to the caller");
    LinkOpener::setOpenerProgram("/nonexistent/opener");
    LinkOpener::setLaunchEnabled(true);

    // The link is well formed, so open() returns true and announces it even though the program
    // cannot be started. The failure shows only in the log, which names both the program and the
    // link.
    EXPECT_TRUE(LinkOpener::open("https://example.com"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com"});
    const auto errors = log.at(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/opener"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"https://example.com\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace sl
