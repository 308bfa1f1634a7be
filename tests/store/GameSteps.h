#pragma once
// Two runs of the game as the store sees them: menu starts, level choices, wins,
// a purchase, next levels, each step in one StoreBatch as the game makes it. After
// each step that reports saved, the file layer gets a mark and the values are
// remembered, so a test knows what had been acknowledged at any point.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "store/ProgressStore.h"

namespace sl::test {

using StoreValues = std::map<std::string, std::variant<int, std::string>>;

struct GameSteps {
    bool splitWin = false;  // a win in two transactions, as the game must not do it
    int levels = 5;         // wins per run
    // Runs both runs; states[k] is what the store holds after k acknowledged steps.
    std::vector<StoreValues> play(const std::string& path, const ProgressStore::Options& options,
                                  const std::function<void()>& acknowledged) const;
};

// Every key any state names, read from the store (a missing one reads 0 / "").
StoreValues readBack(const ProgressStore& store, const std::vector<StoreValues>& states);

}  // namespace sl::test
