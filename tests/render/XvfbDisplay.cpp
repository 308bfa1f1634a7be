#include "XvfbDisplay.h"

#include <signal.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace sl::test {

namespace {
constexpr const char* xvfb = "/usr/bin/Xvfb";
}  // namespace

bool XvfbDisplay::installed() { return ::access(xvfb, X_OK) == 0; }

XvfbDisplay::XvfbDisplay() {
    if (const char* d = std::getenv("DISPLAY")) hadDisplay_ = true, previousDisplay_ = d;
    // The server picks a free display number itself and writes it to a pipe once it
    // listens, so parallel tests never race for a number.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "cannot make a pipe for Xvfb";
        return;
    }
    // -noreset: by default the server resets when its last client leaves, and a window
    // opened again during the reset finds no display.
    std::vector<std::string> args = {xvfb, "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    const int spawned = posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        error_ = "cannot start Xvfb";
        pid_ = -1;
        return;
    }
    const std::string number = readDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        error_ = "Xvfb did not come up";
        return;
    }
    ready_ = true;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
}

// The digits Xvfb writes when it is ready; empty if it exits or takes over 30 s.
std::string XvfbDisplay::readDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) != 1) return {};  // the server exited
        if (c == '\n') return number;
        if (c >= '0' && c <= '9') number += c;
    }
    return {};
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_)
        ::setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace sl::test
