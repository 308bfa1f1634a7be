#pragma once
// The real game under its automation console, in a child process: one command in,
// its event lines and final line out.
#include <algorithm>
#include <string>
#include <sys/types.h>
#include <vector>

struct ConsoleReply {
    std::vector<std::string> events;  // "event …" lines, in order
    std::string final;                // "ok …" or "err …"
};

class ConsoleSession {
public:
    // WindowAsPlayed: a window without the per-frame GL error checks, as a player's
    // game runs (for benchmarks).
    enum class Display { Headless, Window, WindowAsPlayed };
    // Fresh: a new store and data folder; PlayersOwn: wherever the game finds them by
    // itself (its environment and current folder are this process's).
    enum class Files { Fresh, PlayersOwn };
    // Starts `stuntline --headless --console` (or in a window on $DISPLAY). A window
    // looks for GL errors after every frame (each one fails the test) and draws through
    // GLES 3.0 when the tests run on it, or when extraArgs hold --gles.
    explicit ConsoleSession(std::vector<std::string> extraArgs = {}, Display display = Display::Headless,
                            Files files = Files::Fresh);
    ~ConsoleSession();

    ConsoleReply send(const std::string& line);
    // The final line, failing the test on err.
    std::string ok(const std::string& line);
    // Every event seen so far.
    const std::vector<std::string>& allEvents() const { return allEvents_; }
    const std::string& dataDir() const { return dataDir_; }
    // The game's process.
    pid_t pid() const { return pid_; }
    // Closes standard input and returns the exit status.
    int finish();

private:
    std::string readLine();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::string dataDir_;
    std::vector<std::string> allEvents_;
    bool window_ = false;
};

// How often a line stands among these (events, usually).
inline int countOf(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

// Runs the program with these arguments; returns the exit status, filling the output.
// With a time limit, a program still running then is ended by SIGALRM (128 + 14).
int runProgram(const std::vector<std::string>& args, std::string& stdoutText, std::string& stderrText,
               unsigned timeLimitSeconds = 0);
