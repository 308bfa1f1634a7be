#include "GameSteps.h"

#include <algorithm>
#include <memory>

#include "store/StoreBatch.h"

namespace sl::test {
namespace {

// One run of the game on an open store.
class Run {
public:
    Run(ProgressStore& store, StoreValues& now, std::vector<StoreValues>& states, const std::function<void()>& acked)
        : store_(store), now_(now), states_(states), acked_(acked) {}

    void set(const std::string& key, std::variant<int, std::string> value) {
        if (const int* number = std::get_if<int>(&value))
            store_.setInt(key, *number);
        else
            store_.setString(key, std::get<std::string>(value));
        now_[key] = std::move(value);
    }
    int get(const std::string& key) const { return store_.getInt(key); }
    void add(const std::string& key, int amount) { set(key, get(key) + amount); }

    // A step, saved as one; acknowledged only when it reached the file.
    void step(const std::function<void()>& changes) {
        StoreBatch batch(store_);
        changes();
        if (batch.commit()) acknowledge();
    }
    void acknowledge() {
        acked_();
        states_.push_back(now_);
    }

    ProgressStore& store_;
    StoreValues& now_;
    std::vector<StoreValues>& states_;
    const std::function<void()>& acked_;
};

}  // namespace

std::vector<StoreValues> GameSteps::play(const std::string& path, const ProgressStore::Options& options,
                                         const std::function<void()>& acknowledged) const {
    std::vector<StoreValues> states{{}};
    StoreValues now;
    for (int runNumber = 0; runNumber < 2; ++runNumber) {
        const auto store = ProgressStore::open(path, options);
        Run run(*store, now, states, acknowledged);
        if (runNumber == 0) {
            // A platform service's own entries: the file spans pages, so a step touches several.
            run.step([&] {
                for (int i = 0; i < 24; ++i) run.set("Filler" + std::to_string(i), std::string(600, char('a' + i)));
                run.set("Email", "player@example.com");
            });
        }
        run.step([&] {
            for (int car : {0, 7, 8, 9}) run.set("Player" + std::to_string(car), 1);
            run.set("Player", 0);
            run.set("MainSceneCarSelectionCheck", 1);
        });
        for (int i = 1; i <= levels; ++i) {
            const int level = runNumber * levels + i;
            run.step([&] {
                run.add("PlayClick", 1);
                run.add("LevelsPlayed" + std::to_string(level), 1);
                run.set("OpenedLevel", level);
                run.set("LevelAnalytics", 0);
            });
            const int coins = 10 * (level % 4 + 1);
            if (splitWin) {
                // The level record and the payment, each committed on its own.
                {
                    StoreBatch record(*store);
                    run.set("PlayedLevel", std::max(level, run.get("PlayedLevel")));
                }
                run.step([&] { run.add("Coins", coins); });
            } else {
                run.step([&] {
                    run.set("PlayedLevel", std::max(level, run.get("PlayedLevel")));
                    run.add("Coins", coins);
                });
            }
            if (run.get("Coins") >= 60 && run.get("Player3") == 0) {
                run.step([&] {
                    run.add("BuyCar", 1);
                    run.set("Player3", 1);
                    run.add("Coins", -60);
                });
            }
        }
    }
    return states;
}

StoreValues readBack(const ProgressStore& store, const std::vector<StoreValues>& states) {
    StoreValues values;
    for (const StoreValues& state : states) {
        for (const auto& [key, value] : state) {
            if (std::holds_alternative<int>(value))
                values[key] = store.getInt(key);
            else
                values[key] = store.getString(key);
        }
    }
    return values;
}

}  // namespace sl::test
