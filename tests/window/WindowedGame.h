#pragma once
// The real game in its window under the automation console, in a child process on
// the current DISPLAY: one command in, its final line out (event lines are skipped).
#include <sys/types.h>

#include <string>

class WindowedGame {
public:
    WindowedGame();  // a fresh store and data folder
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // The final line, failing the test on err.
    std::string ok(const std::string& line);

private:
    std::string readLine();

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_, dataDir_;
};
