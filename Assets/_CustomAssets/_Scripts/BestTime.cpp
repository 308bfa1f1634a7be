#include "BestTime.h"

#include <cstdio>

#include "store/Store.h"

std::string BestTime::keyFor(int level) { return "BestTime" + std::to_string(level); }

std::optional<int> BestTime::of(int level) {
    const int stored = sl::Store::getInt(keyFor(level));
    if (stored <= 0) return std::nullopt;
    return stored;
}

bool BestTime::offer(int level, int ms) {
    if (ms <= 0) return false;
    const std::optional<int> best = of(level);
    if (best && *best <= ms) return false;
    sl::Store::setInt(keyFor(level), ms);
    return true;
}

std::string BestTime::format(int ms) {
    const int hundredths = (ms < 0 ? 0 : ms) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}
