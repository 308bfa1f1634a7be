/*
 * Judges each reading of the store against the value last known for the same key and words every
 * broken rule as a short sentence. Known values come from earlier readings and from the monkey's
 * own writes, so a write has to be reported before the next check to count as the starting point.
 */
#include "StoreWatch.h"

const std::vector<std::string>& StoreWatch::keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> k = {"Coins", "PlayedLevel", "RemoveAds", "Rate"};
        for (int v = 0; v <= 9; ++v) k.push_back("Player" + std::to_string(v));
        return k;
    }();
    return all;
}

// The length test leaves out plain Player, which has six characters, while Player3 has seven.
bool StoreWatch::isFlag(const std::string& key) {
    return key == "RemoveAds" || key == "Rate" || (key.size() == 7 && key.rfind("Player", 0) == 0);
}

void StoreWatch::monkeyWrote(const std::string& key, int value) { last_[key] = value; }

std::vector<std::string> StoreWatch::check(const Reading& reading) {
    std::vector<std::string> broken;
    auto before = [&](const std::string& key) -> const int* {
        const auto it = last_.find(key);
        return it == last_.end() ? nullptr : &it->second;
    };
    for (const auto& [key, value] : reading) {
        const int* was = before(key);
        const std::string change = key + " went from " + (was ? std::to_string(*was) : "unread") + " to " +
                                   std::to_string(value);
        // A negative balance the monkey wrote is its own doing, not the game's.
        if (key == "Coins" && value < 0 && !(was && *was == value)) broken.push_back(change + ": below 0");
        if (key == "PlayedLevel" && was && value < *was) broken.push_back(change + ": lowered");
        if (isFlag(key) && (value < 0 || value > 1)) broken.push_back(change + ": not a flag");
        if (isFlag(key) && was && *was == 1 && value != 1) broken.push_back(change + ": a flag went back");
        // Done last, because was points into this map; done even after a broken rule, so a level
        // lowered from 7 to 3 is reported once.
        last_[key] = value;
    }
    return broken;
}
