#include "XvfbDisplay.h"

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace sl::test {

namespace {
constexpr const char* xvfb = "/usr/bin/Xvfb";

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

bool XvfbDisplay::installed() { return ::access(xvfb, X_OK) == 0; }

XvfbDisplay::XvfbDisplay() {
    if (const char* d = std::getenv("DISPLAY")) hadDisplay_ = true, previousDisplay_ = d;
    // Spread the starting number by process id so parallel test processes rarely collide.
    for (int attempt = 0; attempt < 20 && !ready_; ++attempt) {
        const int number = 100 + (int(::getpid()) * 7 + attempt) % 800;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (exists("/tmp/.X" + std::to_string(number) + "-lock") || exists(socket)) continue;
        const std::string display = ":" + std::to_string(number);
        std::vector<std::string> args = {xvfb, display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            error_ = "cannot start Xvfb";
            pid_ = -1;
            return;
        }
        for (int wait = 0; wait < 100; ++wait) {  // up to 5 s
            if (exists(socket)) {
                ready_ = true;
                break;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // lost the race for the number
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (ready_) {
            ::setenv("DISPLAY", display.c_str(), 1);
        } else if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    if (!ready_) error_ = "Xvfb did not come up";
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
