/*
 * Holds the rules for the player's lasting state, such as coins, levels, vehicles and best times,
 * over a key-value store. Reads go to the store each time, and coins, levels and the chosen
 * vehicle are clamped on the way. A change reads what it needs, gathers its writes in a Plan and
 * hands that to apply, the one place that writes, so a refused change returns before anything is
 * stored. The key strings tie saved data to the code: renaming one loses what was saved under it.
 */
#include "PlayerProgress.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <string_view>

#include "Catalogue.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/Math.h"
#include "store/Store.h"
#include "store/StoreBatch.h"

namespace {

// The keys, as the store files and the console know them.
const char* const kOpenedLevel = "OpenedLevel";
const char* const kPlayedLevel = "PlayedLevel";
// The choice and the ownership flags share a word: "Player" holds the chosen index, while
// "Player3" tells whether vehicle 3 is owned.
const char* const kChosenVehicle = "Player";
const char* const kOwnedVehicle = "Player";  // + the vehicle index
const char* const kCoins = "Coins";
const char* const kRemoveAds = "RemoveAds";
const char* const kRate = "Rate";
const char* const kLevelMapRequest = "Levelbtn";
const char* const kRunningScene = "MainSceneCarSelectionCheck";
const char* const kLevelAnalytics = "LevelAnalytics";
const char* const kPlayCount = "LevelsPlayed";  // + the level number
const char* const kBestTime = "BestTime";       // + the level number, in milliseconds
const char* const kGhost = "Ghost";             // + the level number: a recording
const char* const kEmail = "Email";

// What the vehicle package reads from kRunningScene.
constexpr int kMenuRunning = 1;
constexpr int kLevelRunning = 2;

// count refuses the keys listed here and the numbered ones of the families below, so that a usage
// counter cannot overwrite progress. A new integer key needs a place in one of the two lists to
// get the same protection.
const std::array<const char*, 10> kProgressKeys = {kOpenedLevel,    kPlayedLevel, kChosenVehicle,   kCoins,
                                                   kRemoveAds,      kRate,        kLevelMapRequest, kRunningScene,
                                                   kLevelAnalytics, kEmail};
const std::array<const char*, 3> kProgressFamilies = {kOwnedVehicle, kPlayCount, kBestTime};

// A family's key: the prefix and the number in decimal, no leading zeros.
std::string familyKey(const char* prefix, int number) { return prefix + std::to_string(number); }

// Needs at least one digit after the prefix: "Player12" belongs to "Player", but "Player" alone
// and "PlayerX" do not. The size test matters because all_of accepts an empty rest.
bool inFamily(std::string_view key, std::string_view prefix) {
    if (key.size() <= prefix.size() || !key.starts_with(prefix)) return false;
    const std::string_view number = key.substr(prefix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool progressKey(const std::string& key) {
    return std::find(kProgressKeys.begin(), kProgressKeys.end(), key) != kProgressKeys.end() ||
           std::any_of(kProgressFamilies.begin(), kProgressFamilies.end(),
                       [&](const char* prefix) { return inFamily(key, prefix); });
}

// Has to hold before a caller's number is used as an index into kVehicles.
bool listed(int vehicle) { return vehicle >= 0 && vehicle < catalogue::kVehicleCount; }

}  // namespace

PlayerProgress& PlayerProgress::current() { return sl::Engine::get().service<PlayerProgress>(); }

PlayerProgress::PlayerProgress() = default;
// Only the address is kept, so the store must outlive this object.
PlayerProgress::PlayerProgress(sl::ProgressStore& store) : store_(&store) {}

// Without a store of its own, the object looks up the current one on each call instead of holding
// on to it.
sl::ProgressStore& PlayerProgress::store() const { return store_ ? *store_ : *sl::Store::current(); }

int PlayerProgress::stored(const std::string& key) const { return store().getInt(key); }

void PlayerProgress::apply(const Plan& plan) {
    // The batch is a named local so that it lives until both loops are done; an unnamed one would
    // be destroyed before the first write.
    sl::StoreBatch step(store());
    for (const auto& [key, value] : plan.values) store().setInt(key, value);
    for (const auto& [name, bytes] : plan.recordings) store().setRecording(name, bytes);
}

// ---- The economy ----

int PlayerProgress::payoutFor(int picked) { return sl::saturatingMultiply(picked, kCoinValue); }
int PlayerProgress::doubledPayoutFor(int picked) { return sl::saturatingMultiply(payoutFor(picked), 2); }

int PlayerProgress::vehiclePrice(int vehicle) {
    // An unlisted vehicle costs the largest int, which keeps it out of reach of an ordinary
    // balance and avoids reading outside the table.
    return listed(vehicle) ? catalogue::kVehicles[vehicle].price : std::numeric_limits<int>::max();
}

// ---- Reads ----

int PlayerProgress::inRange(const char* key, int lowest, int highest) const {
    // Only the returned value is clamped. The stored one stays as it is, so the error is logged on
    // each read until a write replaces it: with a range of 1 to 10, a stored 14 is used as 10.
    const int value = stored(key);
    const int used = std::clamp(value, lowest, highest);
    if (used != value)
        sl::DebugLog::error("Stored " + std::string(key) + " " + std::to_string(value) + " is out of range (" +
                            std::to_string(lowest) + " to " + std::to_string(highest) + "); using " +
                            std::to_string(used));
    return used;
}

int PlayerProgress::coins() const { return inRange(kCoins, 0, INT_MAX); }
// A level count of 0 or less lifts the upper limit. The opened level starts at 1, the played level
// at 0.
int PlayerProgress::openedLevel(int levels) const { return inRange(kOpenedLevel, 1, levels > 0 ? levels : INT_MAX); }
int PlayerProgress::playedLevel(int levels) const { return inRange(kPlayedLevel, 0, levels > 0 ? levels : INT_MAX); }
// The highest index is the count less one; max keeps it at 0 for an empty list, because clamp
// needs a lower bound no greater than the upper.
int PlayerProgress::vehicle(int vehicles) const { return inRange(kChosenVehicle, 0, std::max(vehicles - 1, 0)); }
bool PlayerProgress::owns(int vehicle) const { return stored(familyKey(kOwnedVehicle, vehicle)) == 1; }
bool PlayerProgress::rated() const { return stored(kRate) == 1; }
bool PlayerProgress::adsRemoved() const { return stored(kRemoveAds) != 0; }

std::optional<int> PlayerProgress::bestTime(int level) const {
    const int ms = stored(familyKey(kBestTime, level));
    // Zero and below mean that no time is held, which is why offerTime refuses to store such a
    // run.
    if (ms <= 0) return std::nullopt;
    return ms;
}

std::string PlayerProgress::ghostOf(int level) const { return store().getRecording(familyKey(kGhost, level)); }
int PlayerProgress::playCount(int level) const { return stored(familyKey(kPlayCount, level)); }
int PlayerProgress::usageCount(const std::string& counter) const { return stored(counter); }
std::string PlayerProgress::email() const { return store().getString(kEmail); }

// ---- Scenes and the menu ----

void PlayerProgress::enterMenuScene() { apply({{{kRunningScene, kMenuRunning}}, {}}); }
void PlayerProgress::enterLevelScene() { apply({{{kRunningScene, kLevelRunning}}, {}}); }

// Vehicles owned from the start are marked only on the first menu of a run, while the chosen
// vehicle goes back to index 0 each time.
bool PlayerProgress::startMenu(bool firstOfRun) {
    Plan plan;
    if (firstOfRun)
        for (int v = 0; v < catalogue::kVehicleCount; ++v)
            if (catalogue::kVehicles[v].ownedFromStart) plan.values.emplace_back(familyKey(kOwnedVehicle, v), 1);
    plan.values.emplace_back(kChosenVehicle, 0);
    // The request works once: it is read before the plan clears it, and the caller learns of it
    // from the return value.
    const bool toLevelMap = stored(kLevelMapRequest) == 1;
    if (toLevelMap) plan.values.emplace_back(kLevelMapRequest, 0);
    apply(plan);
    return toLevelMap;
}

void PlayerProgress::requestLevelMap() { apply({{{kLevelMapRequest, 1}}, {}}); }
void PlayerProgress::chooseVehicle(int vehicle) { apply({{{kChosenVehicle, vehicle}}, {}}); }

PlayerProgress::Purchase PlayerProgress::buyVehicle(int vehicle) {
    Purchase purchase;
    purchase.balance = coins();
    if (!listed(vehicle)) {
        sl::DebugLog::error("no vehicle " + std::to_string(vehicle) + " to buy");
        return purchase;
    }
    if (owns(vehicle)) {
        sl::DebugLog::error("vehicle " + std::to_string(vehicle) + " is owned already; nothing is charged");
        return purchase;
    }
    const int price = vehiclePrice(vehicle);
    if (purchase.balance < price) {
        // With a balance of 300 and a price of 500, shortBy is 200 and nothing is written. A
        // balance equal to the price is enough and leaves 0.
        purchase.shortBy = price - purchase.balance;
        return purchase;
    }
    purchase.balance -= price;
    // The ownership flag and the lowered balance go into one plan, so the charge and the vehicle
    // belong to the same batch.
    apply({{{familyKey(kOwnedVehicle, vehicle), 1}, {kCoins, purchase.balance}}, {}});
    purchase.bought = true;
    return purchase;
}

// ---- Levels ----

void PlayerProgress::raisePlayedLevel(Plan& plan, int level, int levels) const {
    // The played level can only rise: finishing level 3 again when 7 is stored adds nothing to the
    // plan.
    if (playedLevel(levels) < level) plan.values.emplace_back(kPlayedLevel, level);
}

void PlayerProgress::raisePlayCount(Plan& plan, int level) const {
    plan.values.emplace_back(familyKey(kPlayCount, level), sl::saturatingAdd(playCount(level), 1));
}

bool PlayerProgress::chooseLevel(int level, int levels) {
    // A level outside the range is refused, not clamped, and a count of 0 or less sets no upper
    // limit.
    if (level < 1 || (levels > 0 && level > levels)) {
        sl::DebugLog::error("no level " + std::to_string(level) + " to choose (levels 1 to " +
                            (levels > 0 ? std::to_string(levels) : std::string("any")) + ")");
        return false;
    }
    Plan plan;
    raisePlayCount(plan, level);
    plan.values.emplace_back(kOpenedLevel, level);
    plan.values.emplace_back(kLevelAnalytics, 0);
    apply(plan);
    return true;
}

bool PlayerProgress::advanceLevel(int levels) {
    const int level = openedLevel(levels);
    // There is no level after the last, so nothing is written. Otherwise the level moved to also
    // has its play count raised, as in chooseLevel.
    if (level == levels) return false;
    Plan plan;
    raisePlayCount(plan, level + 1);
    plan.values.emplace_back(kOpenedLevel, level + 1);
    apply(plan);
    return true;
}

PlayerProgress::Skip PlayerProgress::skipLevel(int levels) {
    const int level = openedLevel(levels);
    const bool last = level == levels;
    // The last level can be skipped once: with 10 levels, paying for level 10 raises the played
    // level to 10, and the next call ends here without a charge.
    if (last && playedLevel(levels) >= level) return Skip::NothingLeft;
    const int balance = coins();
    if (balance < kSkipCost) return Skip::TooFewCoins;
    Plan plan;
    plan.values.emplace_back(kCoins, balance - kSkipCost);
    raisePlayedLevel(plan, level, levels);
    // Skipping the last level leaves the opened level where it is, as there is none beyond it.
    if (!last) plan.values.emplace_back(kOpenedLevel, level + 1);
    apply(plan);
    return last ? Skip::SkippedLast : Skip::Skipped;
}

// ---- Coins and times ----

void PlayerProgress::offerTime(Plan& plan, Win& win, const TimedRun& run) const {
    win.bestBefore = bestTime(win.level);
    // An equal time is not a new best, so the earlier run keeps its place. bestBefore is filled in
    // above, so the caller gets the old time either way.
    if (run.ms <= 0 || (win.bestBefore && *win.bestBefore <= run.ms)) return;
    win.newBest = true;
    plan.values.emplace_back(familyKey(kBestTime, win.level), run.ms);
    // The recording is a call that runs only for a new best, so other runs do not produce its
    // bytes.
    if (run.recording) plan.recordings.emplace_back(familyKey(kGhost, win.level), run.recording());
}

// The played level, the coins and a new best time are applied in one plan. The opened level does
// not move here; advanceLevel does that.
PlayerProgress::Win PlayerProgress::creditWin(int picked, int levels, const std::optional<TimedRun>& run) {
    Win win;
    win.level = openedLevel(levels);
    Plan plan;
    raisePlayedLevel(plan, win.level, levels);
    // A count below 0 (only an edited field gives one) pays nothing rather than charging.
    win.balance = sl::saturatingAdd(coins(), std::max(payoutFor(picked), 0));
    plan.values.emplace_back(kCoins, win.balance);
    if (run) offerTime(plan, win, *run);
    apply(plan);
    return win;
}

// Credits a single payout, not doubledPayoutFor: on top of what creditWin has paid for the same
// count, it makes the double.
int PlayerProgress::creditDoubleReward(int picked) { return creditReward(payoutFor(picked)); }

int PlayerProgress::creditReward(int coinsPaid) {
    const int balance = coins();
    // A negative reward would take coins away, so it is refused and the balance comes back
    // unchanged.
    if (coinsPaid < 0) {
        sl::DebugLog::error("a reward of " + std::to_string(coinsPaid) + " coins is refused");
        return balance;
    }
    const int after = sl::saturatingAdd(balance, coinsPaid);
    apply({{{kCoins, after}}, {}});
    return after;
}

// ---- Rating, ads, counters ----

void PlayerProgress::recordRated() { apply({{{kRate, 1}}, {}}); }
void PlayerProgress::removeAds() { apply({{{kRemoveAds, 1}}, {}}); }

bool PlayerProgress::count(const std::string& counter) {
    // Counters are plain keys in the same store as the progress. Without this test, counting
    // "Coins" would pay a coin, and counting "Player2" could turn a 0 into an owned vehicle.
    if (counter.empty() || progressKey(counter)) {
        sl::DebugLog::error("\"" + counter + "\" is no usage counter; nothing is counted");
        return false;
    }
    apply({{{counter, sl::saturatingAdd(usageCount(counter), 1)}}, {}});
    return true;
}
