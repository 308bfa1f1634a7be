/*
 * Plays a fixed script of game steps on a real store, in two runs, and keeps the expected values
 * beside it. Each write goes to the store and to that copy; after every step the copy is appended
 * to the states, and when the store confirms a save, the index of the newest state is noted as
 * acknowledged. A test can then read the same keys back and see which recorded state the file
 * matches.
 */
#include "GameSteps.h"

#include <algorithm>
#include <memory>

#include "store/StoreBatch.h"

namespace sl::test {
namespace {

// One run of the game on an open store.
class Run {
public:
    // Keeps references to everything but flushEvery, so the other arguments must outlive the run.
    Run(ProgressStore& store, StoreValues& now, GameSteps::Played& played, int flushEvery,
        const std::function<void()>& mark)
        : store_(store), now_(now), played_(played), flushEvery_(flushEvery), mark_(mark) {}

    void set(const std::string& key, std::variant<int, std::string> value) {
        if (const int* number = std::get_if<int>(&value))
            store_.setInt(key, *number);
        else
            store_.setString(key, std::get<std::string>(value));
        // Comes after the store calls, because the move may leave value empty.
        now_[key] = std::move(value);
    }
    int get(const std::string& key) const { return store_.getInt(key); }
    void add(const std::string& key, int amount) { set(key, get(key) + amount); }

    // A step, saved as one; acknowledged only once it reached the file.
    void step(const std::function<void()>& changes) {
        bool saved = false;
        {
            StoreBatch batch(store_);
            changes();
            if (flushEvery_ == 1) saved = batch.commit();
        }
        // Recorded before any acknowledgement, which takes the newest index: after the first step
        // there are two states, and index 1 is noted.
        played_.states.push_back(now_);
        // With flushEvery 3, steps 3, 6 and 9 of a run flush. The count starts again with each
        // run.
        if (flushEvery_ > 1 && ++handedOver_ % flushEvery_ == 0) saved = store_.flush();
        if (saved) acknowledge();
    }
    void finish() {
        if (store_.flush()) acknowledge();
    }
    // Adds one entry per mark, so the two can be matched by position. finish() may note the same
    // index twice.
    void acknowledge() {
        mark_();
        played_.acknowledged.push_back(played_.states.size() - 1);
    }

    ProgressStore& store_;
    StoreValues& now_;
    GameSteps::Played& played_;
    int flushEvery_;
    int handedOver_ = 0;
    const std::function<void()>& mark_;
};

}  // namespace

GameSteps::Played GameSteps::play(const std::string& path, const ProgressStore::Options& options,
                                  const std::function<void()>& mark) const {
    Played played;
    played.states.push_back({});
    StoreValues now;
    // The expected values carry over to the second run, while the store is closed and opened again
    // in between.
    for (int runNumber = 0; runNumber < 2; ++runNumber) {
        const auto store = ProgressStore::open(path, options);
        Run run(*store, now, played, flushEvery, mark);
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
            // With 5 levels, the first run plays 1 to 5 and the second 6 to 10.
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
                    // Not a step, so no state is recorded here: a file cut off between the two
                    // commits matches none of the states.
                    StoreBatch record(*store);
                    run.set("PlayedLevel", std::max(level, run.get("PlayedLevel")));
                    record.commit();  // waited for, or the writer could take both halves together
                }
                run.step([&] { run.add("Coins", coins); });
            } else {
                run.step([&] {
                    run.set("PlayedLevel", std::max(level, run.get("PlayedLevel")));
                    run.add("Coins", coins);
                });
            }
            // Starting from an empty store, levels 1 to 3 pay 20, 30 and 40; the purchase at 90
            // leaves 30 and happens once.
            if (run.get("Coins") >= 60 && run.get("Player3") == 0) {
                run.step([&] {
                    run.add("BuyCar", 1);
                    run.set("Player3", 1);
                    run.add("Coins", -60);
                });
            }
        }
        run.finish();
    }
    return played;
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
