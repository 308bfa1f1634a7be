#pragma once
// The progress store's lasting rules, checked over a series of readings: the coin
// balance never below 0, the highest finished level never lowered, ownership and
// other flags only ever 0 -> 1. Values the monkey writes itself are taken as given.
#include <map>
#include <string>
#include <vector>

class StoreWatch {
public:
    using Reading = std::map<std::string, int>;

    // The keys a reading holds.
    static const std::vector<std::string>& keys();

    // The monkey wrote `value` under `key`: later readings may start from it.
    void monkeyWrote(const std::string& key, int value);
    // What the reading breaks, against the readings before it (empty: nothing).
    std::vector<std::string> check(const Reading& reading);

private:
    static bool isFlag(const std::string& key);

    Reading last_;
};
