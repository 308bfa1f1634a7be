#pragma once
// Two runs of the game as the store sees them: menu starts, level choices, wins,
// a purchase, next levels, each step in one StoreBatch as the game makes it. The
// values after every step are remembered; each time steps are known to be on the
// disk, the file layer gets a mark, so a test knows what had been acknowledged at any
// point. Steps are waited for one by one, or (as the game's frames do) handed to the
// store's writer without waiting and flushed now and then.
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
    int flushEvery = 1;     // steps handed over before one flush; 1: each step waited for

    struct Played {
        std::vector<StoreValues> states;  // states[k]: after k steps (states[0] empty)
        std::vector<size_t> acknowledged;  // at each mark, the steps known on the disk
    };
    // Runs both runs.
    Played play(const std::string& path, const ProgressStore::Options& options,
                const std::function<void()>& mark) const;
};

// Every key any state names, read from the store (a missing one reads 0 / "").
StoreValues readBack(const ProgressStore& store, const std::vector<StoreValues>& states);

}  // namespace sl::test
