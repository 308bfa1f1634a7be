/*
 * Grades a finish time against the level's gold and silver limits and supplies the words and
 * colour to show for the grade. Limits are read from the settings on each call, in seconds, while
 * times arrive in milliseconds. The stored best time and the hint for the next medal both go
 * through forTime, so one rule decides them all.
 */
#include "MedalTargets.h"

#include <algorithm>
#include <cmath>

#include "BestTime.h"
#include "PlayerProgress.h"
#include "core/Settings.h"

namespace {

std::optional<double> target(const std::string& medal, int level) {
    // The fallback of -1 makes a missing entry fail the test below just as a zero or negative one
    // does.
    const double seconds = sl::Settings::global().number("medals." + medal + "." + std::to_string(level), -1);
    if (!(seconds > 0)) return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<double> MedalTargets::goldSeconds(int level) { return target("gold", level); }
std::optional<double> MedalTargets::silverSeconds(int level) { return target("silver", level); }

MedalTargets::Medal MedalTargets::forTime(int level, int ms) {
    const double seconds = ms / 1000.0;
    // Gold is tried first and the limit itself counts: with gold at 42.5, a run of 42500 ms is
    // gold and 42501 ms is not.
    if (const auto gold = goldSeconds(level); gold && seconds <= *gold) return Medal::Gold;
    if (const auto silver = silverSeconds(level); silver && seconds <= *silver) return Medal::Silver;
    return Medal::Bronze;
}

MedalTargets::Medal MedalTargets::earned(int level) {
    const std::optional<int> best = PlayerProgress::current().bestTime(level);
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

sl::Color MedalTargets::colour(Medal medal) {
    switch (medal) {
    case Medal::Gold: return {0.85f, 0.62f, 0.05f, 1};
    case Medal::Silver: return {0.62f, 0.67f, 0.75f, 1};
    case Medal::Bronze: return {0.72f, 0.42f, 0.18f, 1};
    case Medal::None: break;
    }
    return {1, 1, 1, 0};
}

std::string MedalTargets::nextTarget(int level, int ms) {
    const Medal held = forTime(level, ms);
    std::optional<double> target;
    std::string name;
    if (held == Medal::Bronze) target = silverSeconds(level), name = "Silver";
    else if (held == Medal::Silver) target = goldSeconds(level), name = "Gold";
    if (!target) return "";
    // Rounded up to the hundredth: that much faster earns it.
    const long long needed = std::max<long long>(ms - std::llround(*target * 1000), 1);
    // Integer arithmetic rounds up to a multiple of 10 ms: 834 gives (834 + 9) / 10 * 10 = 840,
    // and 840 stays 840.
    return name + ": " + BestTime::seconds(int((needed + 9) / 10 * 10)) + " faster";
}
