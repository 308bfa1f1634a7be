/*
 * Runs a child process wired to two pipes and talks to it in lines: ok() writes a command, then
 * takes lines from readLine() until one is not an event. Replies carry no mark of the command they
 * answer, so commands go strictly one at a time. The temporary folder lives as long as the object.
 */
#include "WindowedGame.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {
// Limits each wait for output, not a whole command: any chunk that arrives starts a new 60 s.
constexpr int replyTimeoutMs = 60000;
}

WindowedGame::WindowedGame() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntline-window-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dataDir_ = pattern;
    std::vector<std::string> args = {STUNTLINE_BINARY, "--console", "--store", dataDir_ + "/progress.db", "--data-dir",
                                     dataDir_};
    std::vector<char*> argv;
    // The pointers lead into args, which must stay unchanged until posix_spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A child still holding the write end of its own stdin would never see end of input.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // With this copy open, read() could not report end of file after the child exits.
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " STUNTLINE_BINARY);
    }
}

WindowedGame::~WindowedGame() {
    // Closing the input comes before the wait, which has no timeout and relies on the game leaving
    // when its input ends.
    close(in_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    close(out_);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

std::string WindowedGame::readLine() {
    for (;;) {
        const auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            // Bytes after the newline stay for the next call: "ok 1\nev" returns "ok 1" and keeps
            // "ev".
            buffer_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, replyTimeoutMs) <= 0) throw std::runtime_error("the game did not answer in time");
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) throw std::runtime_error("the game closed its output");
        buffer_.append(chunk, size_t(n));
    }
}

std::string WindowedGame::ok(const std::string& line) {
    const std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) != ssize_t(text.size())) throw std::runtime_error("write failed");
    for (;;) {
        std::string reply = readLine();
        if (reply.rfind("event ", 0) == 0) continue;
        // A reply without the prefix marks the test failed but is still returned, so the caller
        // runs on.
        EXPECT_EQ(reply.rfind("ok", 0), 0u) << line << " -> " << reply;
        return reply;
    }
}
