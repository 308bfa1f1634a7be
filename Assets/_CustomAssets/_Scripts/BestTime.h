#pragma once
// How a level's time reads on screen (the best times themselves are the player's
// progress, PlayerProgress).
#include <string>

class BestTime {
public:
    // "0:42.37": minutes, seconds and hundredths.
    static std::string format(int ms);
    // A span in seconds and hundredths: "1.23 s".
    static std::string seconds(int ms);
    // What format() shows of `ms`: two times with the same hundredths read the same.
    static int hundredths(int ms) { return (ms < 0 ? 0 : ms) / 10; }
};
