#pragma once
// SIGTERM, SIGINT and SIGHUP, taken on a thread of their own instead of ending the
// process where it stands: a phone's system, a terminal closing or a test harness
// ends the game with them, and the store's writer may still hold the player's last
// steps. The game's loop sees received() and ends as if asked to quit; the console,
// which waits on its input, leaves through the action instead.
#include <functional>

class TerminationSignals {
public:
    // Blocks them in this thread and in every thread it starts from now on, and waits
    // for them on a thread of its own. Call before any other thread starts.
    static void catchFromNowOn();
    static bool received();
    // Runs on the waiting thread at each signal (replacing the one before); an empty
    // function: none. Returns once no action is running.
    static void onReceived(std::function<void()> action);
};
