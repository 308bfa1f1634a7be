// The store rules the monkey checks, over short series of readings.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoreWatch.h"

namespace {

struct Series {
    const char* what;
    // Needs at least one entry. All but the last must pass without a broken rule.
    std::vector<StoreWatch::Reading> readings;
    // Reported to the watch between the last two readings, so they replace what the earlier
    // readings left as known.
    std::vector<std::pair<std::string, int>> monkeyWritesBeforeLast;
    bool broken;  // whether the last reading breaks a rule
};

TEST(StoreWatch, FlagsTheReadingThatBreaksARule) {
    // In the case where the game takes from a negative balance, 10 is read, the monkey writes -5,
    // and then -95 is read. The value is below 0 and differs from the known -5, so it counts
    // against the game.
    const std::vector<Series> cases = {
        {"coins rise and fall", {{{"Coins", 0}}, {{"Coins", 90}}, {{"Coins", 0}}}, {}, false},
        {"coins below 0", {{{"Coins", 10}}, {{"Coins", -80}}}, {}, true},
        {"a negative balance the monkey wrote", {{{"Coins", 10}}, {{"Coins", -5}}}, {{"Coins", -5}}, false},
        {"the game takes from a negative balance", {{{"Coins", 10}}, {{"Coins", -95}}}, {{"Coins", -5}}, true},
        {"PlayedLevel grows", {{{"PlayedLevel", 0}}, {{"PlayedLevel", 3}}, {{"PlayedLevel", 3}}}, {}, false},
        {"PlayedLevel lowered", {{{"PlayedLevel", 7}}, {{"PlayedLevel", 3}}}, {}, true},
        {"a vehicle bought", {{{"Player3", 0}}, {{"Player3", 1}}}, {}, false},
        {"a vehicle lost", {{{"Player3", 1}}, {{"Player3", 0}}}, {}, true},
        {"a flag with another value", {{{"Rate", 0}}, {{"Rate", 2}}}, {}, true},
        {"RemoveAds cleared", {{{"RemoveAds", 1}}, {{"RemoveAds", 0}}}, {}, true},
        {"the vehicle choice is no flag", {{{"Player", 1}}, {{"Player", 0}}}, {}, false},
    };
    for (const Series& c : cases) {
        // A new watch per case, so no value known from one series reaches the next.
        StoreWatch watch;
        for (size_t i = 0; i + 1 < c.readings.size(); ++i)
            EXPECT_EQ(watch.check(c.readings[i]), std::vector<std::string>{}) << c.what << ", reading " << i;
        for (const auto& [key, value] : c.monkeyWritesBeforeLast) watch.monkeyWrote(key, value);
        EXPECT_EQ(!watch.check(c.readings.back()).empty(), c.broken) << c.what;
    }
}

TEST(StoreWatch, NamesTheKeyAndBothValues) {
    StoreWatch watch;
    // A first reading only sets the known value: with nothing to compare it to, no level can count
    // as lowered.
    watch.check({{"PlayedLevel", 7}});
    EXPECT_EQ(watch.check({{"PlayedLevel", 3}}), std::vector<std::string>{"PlayedLevel went from 7 to 3: lowered"});
}

TEST(StoreWatch, ReadsTheBalanceTheRaceAndEveryVehicle) {
    const auto& keys = StoreWatch::keys();
    // Player0 and Player9 are the two ends of the loop that builds the vehicle keys.
    for (const char* key : {"Coins", "PlayedLevel", "RemoveAds", "Rate", "Player0", "Player9"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

}  // namespace
