#pragma once
// A level's best time, in milliseconds under "BestTime" + level number; missing (0)
// means the level has no time yet. It only ever goes down.
#include <optional>
#include <string>

class BestTime {
public:
    static std::string keyFor(int level);
    // A stored value that no finish can give (0 or below) reads as no time.
    static std::optional<int> of(int level);
    // Stores `ms` when it beats the best time or there is none; true when it did.
    static bool offer(int level, int ms);
    // "0:42.37": minutes, seconds and hundredths.
    static std::string format(int ms);
    // A span in seconds and hundredths: "1.23 s".
    static std::string seconds(int ms);
    // What format() shows of `ms`: two times with the same hundredths read the same.
    static int hundredths(int ms) { return (ms < 0 ? 0 : ms) / 10; }
};
