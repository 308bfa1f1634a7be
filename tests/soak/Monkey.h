#pragma once
// A seeded random player of the real game. It learns what it can act on from the
// console (`get buttons`, `get triggers`), presses and taps, runs the vehicle into
// triggers and drives, answers the ad SDK's videos, and moves on through the menu and
// the level scene: a random stretch in each, then a way out (in a level: win, fail or
// leave; in the menu: into a level). Every few steps it reads the progress store and
// checks its rules. The same seed against the same game replays the same run.
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ConsoleSession.h"
#include "StoreWatch.h"

class Monkey {
public:
    struct Figures {
        int plays = 0;        // level scenes loaded
        int menuVisits = 0;   // menu scenes loaded
        int wins = 0;
        int fails = 0;
        int forcedExits = 0;  // levels left by a call, when no press found the way out
        long steps = 0;
        long presses = 0;
        long taps = 0;
        long triggers = 0;
        long videos = 0;      // rewarded videos the monkey answered
        long quits = 0;       // quit requests (the console stays up)
        long refused = 0;     // err answers to the monkey's own guesses (taps, triggers)
    };

    Monkey(ConsoleSession& game, unsigned seed);

    // Plays until `plays` level scenes have been loaded, calling onPlay with the count
    // after each. Returns what went wrong first, or "" for a clean run.
    std::string run(int plays, const std::function<void(int)>& onPlay);

    const Figures& figures() const { return figures_; }
    // The last commands and their answers, for a report.
    std::string recentCommands() const;
    // The distinct debug-log lines seen, with how often.
    const std::map<std::string, int>& logLines() const { return logLines_; }
    // How often each button was pressed.
    const std::map<std::string, int>& pressed() const { return pressed_; }
    // What was pressable each time a level had to be left by a call.
    const std::vector<std::string>& forcedExitButtons() const { return forcedExitButtons_; }
    // Reads the store and checks it; returns what it breaks.
    std::vector<std::string> checkStore();

private:
    enum class Ending { Win, Fail, Leave };

    ConsoleReply send(const std::string& line);
    void notice(const std::string& event);
    std::vector<std::string> listed(const std::string& what);

    void levelStep();
    void menuStep();
    void randomAction(bool inLevel);
    void endLevelStep();
    void enterLevelStep();

    void pressSome(const std::vector<std::string>& candidates);
    void pressPreferred(const std::vector<std::string>& keywords);
    void tryWayOut(const std::vector<std::string>& keywords, int frames);
    void enterTrigger(const std::string& path);
    void answerVideo();
    void setCoins();

    int uniform(int low, int high);
    double uniformReal(double low, double high);
    template <class T>
    const T& pick(const std::vector<T>& from) {
        return from[size_t(uniform(0, int(from.size()) - 1))];
    }

    ConsoleSession& game_;
    std::mt19937 random_;
    StoreWatch watch_;
    Figures figures_;
    std::function<void(int)> onPlay_;
    std::string scene_ = "Boot";
    std::string fault_;
    bool videoShowing_ = false;
    int budget_ = 0;
    int endSteps_ = 0;
    long stepsSinceScene_ = 0;
    Ending ending_ = Ending::Win;
    bool finishEntered_ = false;
    std::deque<std::string> transcript_;
    std::map<std::string, int> logLines_;
    std::vector<std::string> forcedExitButtons_;
    std::map<std::string, int> pressed_;
};
