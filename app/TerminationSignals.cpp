#include "TerminationSignals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> gReceived = false;

std::mutex& actionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& action() {
    static std::function<void()> action;
    return action;
}

#ifndef __EMSCRIPTEN__  // a page has no signals
sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
    return set;
}
#endif

}  // namespace

void TerminationSignals::catchFromNowOn() {
#ifndef __EMSCRIPTEN__
    static std::once_flag started;
    std::call_once(started, [] {
        const sigset_t set = terminationSet();
        if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
        try {
            // Lives as long as the process: a signal may come at any moment, close included.
            std::thread([set] {
                for (;;) {
                    int signal = 0;
                    if (sigwait(&set, &signal) != 0) continue;
                    gReceived = true;
                    std::lock_guard lock(actionMutex());
                    if (action()) action()();
                }
            }).detach();
        } catch (const std::exception&) {
            pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // no thread to take them: they end the game as before
            std::fputs("stuntline: termination signals end the game at once (no thread for them)\n", stderr);
        }
    });
#endif
}

bool TerminationSignals::received() { return gReceived; }

void TerminationSignals::onReceived(std::function<void()> newAction) {
    std::lock_guard lock(actionMutex());
    action() = std::move(newAction);
}
