/*
 * Judges a finish time against a level's gold and silver limits, which are read from the settings
 * on each call. A missing limit travels as an empty optional and skips its medal.
 */
#include "MedalTargets.h"

#include "BestTime.h"
#include "core/Settings.h"

namespace {

std::optional<double> target(const std::string& medal, int level) {
    const double seconds = sl::Settings::global().number("medals." + medal + "." + std::to_string(level), -1);
    // The default of -1 stands for a missing key; the negated test turns away 0, negatives and NaN
    // alike.
    if (!(seconds > 0)) return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<double> MedalTargets::goldSeconds(int level) { return target("gold", level); }
std::optional<double> MedalTargets::silverSeconds(int level) { return target("silver", level); }

// Gold is tried first, as a gold time usually meets silver too. Limits are inclusive: with gold 30
// and silver 45, 30000 ms is gold, 30001 ms silver and 45001 ms bronze.
MedalTargets::Medal MedalTargets::forTime(int level, int ms) {
    const double seconds = ms / 1000.0;
    if (const auto gold = goldSeconds(level); gold && seconds <= *gold) return Medal::Gold;
    if (const auto silver = silverSeconds(level); silver && seconds <= *silver) return Medal::Silver;
    return Medal::Bronze;
}

// The medal is worked out afresh from the best time, so changed targets change it.
MedalTargets::Medal MedalTargets::earned(int level) {
    const std::optional<int> best = BestTime::of(level);
    return best ? forTime(level, *best) : Medal::None;
}

std::string MedalTargets::name(Medal medal) {
    switch (medal) {
    case Medal::Gold: return "gold";
    case Medal::Silver: return "silver";
    case Medal::Bronze: return "bronze";
    case Medal::None: break;
    }
    return "none";
}

std::string MedalTargets::title(Medal medal) {
    switch (medal) {
    case Medal::Gold: return "Gold medal";
    case Medal::Silver: return "Silver medal";
    case Medal::Bronze: return "Bronze medal";
    case Medal::None: break;
    }
    return "";
}
