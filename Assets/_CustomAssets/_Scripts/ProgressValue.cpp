/*
 * Reads stored progress through one clamp that logs a correction and never writes back.
 */
#include "ProgressValue.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/DebugLog.h"
#include "store/Store.h"

// With 12 levels, a stored 15 reads as 12 and a stored 0 as 1.
int ProgressValue::openedLevel(int levels) { return inRange("OpenedLevel", 1, levels > 0 ? levels : INT_MAX); }
int ProgressValue::playedLevel(int levels) { return inRange("PlayedLevel", 0, levels > 0 ? levels : INT_MAX); }
// The max keeps the upper bound at 0 for an empty list; std::clamp needs lowest not above highest.
// Callers must still check that the list has an entry 0.
int ProgressValue::vehicle(int vehicles) { return inRange("Player", 0, std::max(vehicles - 1, 0)); }
int ProgressValue::coins() { return inRange("Coins", 0, INT_MAX); }

int ProgressValue::inRange(const char* key, int lowest, int highest) {
    const int stored = sl::Store::getInt(key);
    const int used = std::clamp(stored, lowest, highest);
    if (used != stored)
        sl::DebugLog::error("Stored " + std::string(key) + " " + std::to_string(stored) + " is out of range (" +
                            std::to_string(lowest) + " to " + std::to_string(highest) + "); using " +
                            std::to_string(used));
    return used;
}
