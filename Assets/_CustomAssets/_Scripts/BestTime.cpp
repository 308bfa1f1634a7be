#include "BestTime.h"

#include <charconv>

// Digit by digit rather than through printf: the level's clock shows it every frame.
std::string BestTime::format(int ms) {
    const int shown = hundredths(ms);
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, shown / 6000).ptr;
    // For 42370 ms, shown is 4237: no full minute, 42 seconds and a rest of 37, giving "0:42.37".
    // Minutes have no leading zero.
    const int seconds = shown / 100 % 60, rest = shown % 100;
    for (const char c : {':', char('0' + seconds / 10), char('0' + seconds % 10), '.', char('0' + rest / 10),
                         char('0' + rest % 10)})
        *end++ = c;
    return std::string(text, end);
}

std::string BestTime::seconds(int ms) {
    const int shown = hundredths(ms);
    const int rest = shown % 100;
    return std::to_string(shown / 100) + "." + char('0' + rest / 10) + char('0' + rest % 10) + " s";
}
