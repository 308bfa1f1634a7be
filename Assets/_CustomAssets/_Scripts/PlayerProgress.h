#pragma once
// The player's progress, typed: the one place that knows the progress store's keys
// and the coin economy. Components ask it for values and call its operations; each
// operation is one game step, planned in full and then written in one store batch,
// so a step is saved whole or not at all. A value outside the range the game writes
// (an edited or older store) is logged and read as the nearest valid one, so no scene
// indexes past its lists; the store keeps what it holds.
//
// The run owns one: the engine's service (current()), which follows the game's
// current store. A test can make one on a store of its own.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sl {
class ProgressStore;
}

class PlayerProgress {
public:
    // Every coin picked up shows and pays as this many.
    static constexpr int kCoinValue = 10;
    // Skipping a level costs this many coins.
    static constexpr int kSkipCost = 90;
    // The menu's free-coins video pays this many.
    static constexpr int kVideoReward = 100;

    static PlayerProgress& current();  // the current engine's

    PlayerProgress();  // on the game's current store, whichever it is at each call
    explicit PlayerProgress(sl::ProgressStore& store);

    // What picking up `picked` coins pays on a win, and shows once doubled.
    static int payoutFor(int picked);
    static int doubledPayoutFor(int picked);
    // A showroom vehicle's price; never affordable past the listings.
    static int vehiclePrice(int vehicle);

    // ---- Reads ----
    int coins() const;
    // The level the level scene plays: 1 to levels (no upper bound while levels is 0).
    int openedLevel(int levels) const;
    // The highest level finished: 0 to levels (no upper bound while levels is 0).
    int playedLevel(int levels) const;
    // The vehicle chosen for the level: 0 to vehicles - 1.
    int vehicle(int vehicles) const;
    bool owns(int vehicle) const;
    bool rated() const;
    bool adsRemoved() const;
    // A level's best time in milliseconds; none while it has no time (or a stored one no
    // finish can give).
    std::optional<int> bestTime(int level) const;
    // The bytes of the run that set level N's best time; empty when there is none.
    std::string ghostOf(int level) const;
    // How often level N was started.
    int playCount(int level) const;
    // A usage counter by its key (0 while never counted).
    int usageCount(const std::string& counter) const;
    std::string email() const;

    // ---- Operations: each one step ----
    // Which scene runs, for the vehicle package: the menu or a level.
    void enterMenuScene();
    void enterLevelScene();
    // A menu start: the vehicles owned from the start (on the first of a run), no vehicle
    // chosen yet, and the request to open on the level map taken. True when there was one.
    bool startMenu(bool firstOfRun);
    // The next menu start opens on the level map.
    void requestLevelMap();
    // The vehicle confirmed in the showroom.
    void chooseVehicle(int vehicle);

    struct Purchase {
        bool bought = false;
        int balance = 0;  // after the purchase, or as it stays
        int shortBy = 0;  // coins missing when refused for want of them
    };
    // Refused (nothing written) when the vehicle is owned, not listed, or costs more than
    // the balance.
    Purchase buyVehicle(int vehicle);

    // A level chosen on the map: its play counter, the opened level. Refused outside 1 to
    // levels (with levels 0, below 1).
    bool chooseLevel(int level, int levels);
    // The win panel's next level: the next level's play counter and the opened level.
    // Refused (nothing written) when the opened level is the last.
    bool advanceLevel(int levels);

    enum class Skip {
        NothingLeft,  // the last level, already finished: no charge for nothing
        TooFewCoins,  // the balance is below the cost
        SkippedLast,  // paid, the last level counts as finished; there is no next one
        Skipped,      // paid, finished, the next level is the opened one
    };
    Skip skipLevel(int levels);

    // A finish the level timer timed, offered as the level's best.
    struct TimedRun {
        int ms = 0;
        std::function<std::string()> recording;  // the ghost's bytes, made only for a new best
    };
    struct Win {
        int level = 0;                  // the level won
        int balance = 0;                // after the payout
        bool newBest = false;           // the run is the level's best time now
        std::optional<int> bestBefore;  // the best time it was measured against
    };
    // The finish: the level counts as finished, the coins picked up are paid, and a timed
    // run is offered as the best time with its ghost, all in the one step.
    Win creditWin(int picked, int levels, const std::optional<TimedRun>& run);
    // The doubling video paid out: the coins picked up are paid once more. The balance.
    int creditDoubleReward(int picked);
    // A rewarded video's coins. Refused below 0; the balance either way.
    int creditReward(int coins);

    void recordRated();
    void removeAds();
    // Raises a usage counter by one. Refused for a key of the progress itself (a counter
    // bound by mistake to "Coins" would mint them).
    bool count(const std::string& counter);

private:
    using Write = std::pair<std::string, int>;
    struct Plan {
        std::vector<Write> values;
        std::vector<std::pair<std::string, std::string>> recordings;
    };

    sl::ProgressStore& store() const;
    int stored(const std::string& key) const;
    int inRange(const char* key, int lowest, int highest) const;
    // Writes the whole plan as one step.
    void apply(const Plan& plan);
    void raisePlayedLevel(Plan& plan, int level, int levels) const;
    void raisePlayCount(Plan& plan, int level) const;
    void offerTime(Plan& plan, Win& win, const TimedRun& run) const;

    sl::ProgressStore* store_ = nullptr;  // null: the game's current store
};
