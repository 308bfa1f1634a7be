/*
 * Runs the game binary as a child process joined by pipes and talks to it one line at a time. The
 * constructor builds the arguments, forks and keeps the parent's two pipe ends; send() writes a
 * command and takes lines from readLine() until one is not an event. Bytes that arrive beyond a
 * newline wait in buffer_ for the next call. finish() comes last, since it closes both ends and
 * reaps the child; the destructor calls it if the test has not. runProgram() shares none of this
 * state: it runs the binary once to its end and collects both output streams.
 */
#include "ConsoleSession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "../support/TestGl.h"

namespace {

constexpr int kReplyTimeoutMs = 60000;

// The pointers lead into the strings of args, so args must stay alive and unchanged until execv
// has run. The closing null marks the list's end for execv.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (auto& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

std::string makeTempDir() {
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder's name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntline-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

ConsoleSession::ConsoleSession(std::vector<std::string> extraArgs, Display display, Files files) {
    dataDir_ = makeTempDir();
    std::vector<std::string> args = {STUNTLINE_BINARY, "--console"};
    if (files == Files::Fresh) args.insert(args.end(), {"--store", dataDir_ + "/progress.db", "--data-dir", dataDir_});
    // Goes in after the first element, because execv takes args[0] as the program's path.
    if (display == Display::Headless) args.insert(args.begin() + 1, "--headless");
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    window_ = display != Display::Headless;
    // Searched once extraArgs are in, so a caller's own --gles counts and is not added twice.
    bool gles = std::find(args.begin(), args.end(), "--gles") != args.end();
    if (window_) {
        if (display == Display::Window) args.push_back("--gl-check");
        if (sl::test::testingOnGles() && !gles) {
            args.push_back("--gles");
            gles = true;
        }
    }
    int toChild[2], fromChild[2];
    // Close-on-exec: a game started later must not hold this one's input open, or this
    // one never sees the end of its input and finish() waits for ever.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        // The copies dup2 makes do not inherit close-on-exec, so descriptors 0 and 1 survive execv
        // while the original pipe ends close.
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[1]);
        close(fromChild[0]);
        // Called after the fork, so what it changes in the process stays out of the test's own.
        if (gles) sl::test::useMesaGles30();
        auto argv = argvOf(args);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; finish() then returns 127.
        _exit(127);
    }
    // While the parent held the child's writing end, read() would never report the end of output
    // after the game died.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
}

ConsoleSession::~ConsoleSession() {
    // finish() resets pid_, so a session the test ended itself is not waited for again. The folder
    // is removed only once the child is gone.
    if (pid_ > 0) finish();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

std::string ConsoleSession::readLine() {
    for (;;) {
        // The buffer comes before the pipe, as one read may bring several lines: from "event
        // a\nok\n" the first call returns "event a" and the second returns "ok" without polling.
        const auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        // The limit of 60 seconds starts anew with each chunk, so it bounds a silence, not the
        // whole reply.
        if (poll(&p, 1, kReplyTimeoutMs) <= 0) throw std::runtime_error("the game did not answer in time");
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) throw std::runtime_error("the game closed its output");
        buffer_.append(chunk, size_t(n));
    }
}

ConsoleReply ConsoleSession::send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) != ssize_t(text.size())) throw std::runtime_error("write failed");
    ConsoleReply reply;
    for (;;) {
        std::string l = readLine();
        if (l.rfind("event ", 0) == 0) {
            // ADD_FAILURE records the error and goes on, so the event is still kept and the reply
            // read to its final line.
            if (window_ && l.rfind("event log \"GL error", 0) == 0) ADD_FAILURE() << line << " -> " << l;
            reply.events.push_back(l);
            allEvents_.push_back(l);
            continue;
        }
        reply.final = l;
        return reply;
    }
}

std::string ConsoleSession::ok(const std::string& line) {
    ConsoleReply r = send(line);
    // An err line fails the test without stopping it, and is still returned to the caller.
    EXPECT_EQ(r.final.rfind("ok", 0), 0u) << line << " -> " << r.final;
    return r.final;
}

int ConsoleSession::finish() {
    if (pid_ <= 0) return -1;
    // The end of its input is what tells the game to quit, so this has to come before waitpid.
    close(in_);
    int status = 0;
    waitpid(pid_, &status, 0);
    close(out_);
    pid_ = -1;
    // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, becomes 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runProgram(const std::vector<std::string>& argsIn, std::string& stdoutText, std::string& stderrText,
               unsigned timeLimitSeconds) {
    std::vector<std::string> args = argsIn;
    args.insert(args.begin(), STUNTLINE_BINARY);
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (timeLimitSeconds > 0) alarm(timeLimitSeconds);  // kept across exec
        auto argv = argvOf(args);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // drain() reads until end of file, which comes only when no writing end is left open, this
    // process's copies included.
    close(outPipe[1]);
    close(errPipe[1]);
    // Appends, so text the caller's string already holds stays in front.
    auto drain = [](int fd, std::string& into) {
        char chunk[4096];
        ssize_t n;
        while ((n = read(fd, chunk, sizeof chunk)) > 0) into.append(chunk, size_t(n));
        close(fd);
    };
    drain(outPipe[0], stdoutText);
    drain(errPipe[0], stderrText);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
