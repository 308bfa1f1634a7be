#pragma once
// Each level's medal targets, in seconds, from the settings the course generator
// writes ("medals.gold.N", "medals.silver.N"): gold asks for a clean, fast drive,
// silver for a steady one, and any finish earns bronze.
#include <optional>
#include <string>

#include "core/Math.h"

class MedalTargets {
public:
    enum class Medal { None, Bronze, Silver, Gold };

    // The medal a finish in `ms` earns on `level`; a level without targets gives bronze.
    static Medal forTime(int level, int ms);
    // The medal the level's best time holds; None without one.
    static Medal earned(int level);
    static std::optional<double> goldSeconds(int level);
    static std::optional<double> silverSeconds(int level);
    // "none", "bronze", "silver", "gold".
    static std::string name(Medal medal);
    // "Gold medal", or "" for none: what the panels show.
    static std::string title(Medal medal);
    // The medal's own colour (transparent for none), dark enough to read on white.
    static sl::Color colour(Medal medal);
    // What a run of `ms` still needs for the next medal up: "Silver: 0.84 s faster";
    // "" once gold is held or the level has no targets.
    static std::string nextTarget(int level, int ms);
};
