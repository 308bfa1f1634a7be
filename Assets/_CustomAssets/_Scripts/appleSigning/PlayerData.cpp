/*
 * Copies the usage counters out of the progress store and writes them as JSON. A table pairs each
 * field's name with a pointer to the member, and the constructor and `toJson` both walk it, so a
 * plain counter is added by declaring the member and giving it one row. The name is both the store
 * key and the JSON key, so renaming a row changes what is read as well as what is written.
 */
#include "PlayerData.h"

#include <variant>

#include "PlayerProgress.h"

namespace {

using Member = std::variant<int PlayerData::*, std::string PlayerData::*, std::array<int, 50> PlayerData::*>;

struct Entry {
    const char* name;  // the field, and its store key (or key family)
    Member member;
};

// Every field once, in declared order: filling and showing both walk this list.
const Entry kFields[] = {
    {"Quits", &PlayerData::Quits},
    {"Opens", &PlayerData::Opens},
    {"Email", &PlayerData::Email},
    {"PlayClick", &PlayerData::PlayClick},
    {"Settings", &PlayerData::Settings},
    {"RateUs", &PlayerData::RateUs},
    {"MoreGames", &PlayerData::MoreGames},
    {"Shop", &PlayerData::Shop},
    {"SpecialOfferClick", &PlayerData::SpecialOfferClick},
    {"SwitchCar", &PlayerData::SwitchCar},
    {"BuyCar", &PlayerData::BuyCar},
    {"SelectCar", &PlayerData::SelectCar},
    {"UnlockAllVehicles", &PlayerData::UnlockAllVehicles},
    {"SoundSwitch", &PlayerData::SoundSwitch},
    {"MusicSwitch", &PlayerData::MusicSwitch},
    {"Privacy", &PlayerData::Privacy},
    {"SwitchControl", &PlayerData::SwitchControl},
    {"QuitNo", &PlayerData::QuitNo},
    {"LevelsPlayed", &PlayerData::LevelsPlayed},
    {"WatchForMoney", &PlayerData::WatchForMoney},
    {"ShowStore", &PlayerData::ShowStore},
    {"Back", &PlayerData::Back},
    {"ToHome", &PlayerData::ToHome},
    {"Restart", &PlayerData::Restart},
    {"Resume", &PlayerData::Resume},
    {"DoubleReward", &PlayerData::DoubleReward},
};

}  // namespace

PlayerData::PlayerData(int) {
    const PlayerProgress& progress = PlayerProgress::current();
    // The index is the level number, so this asks for levels 0 to 49.
    for (size_t i = 0; i < LevelsPlayed.size(); ++i) LevelsPlayed[i] = progress.playCount(int(i));
    // `get_if` yields null for the text and array members, so this loop fills just the single
    // counters; `LevelsPlayed` and `Email` need their own lines.
    for (const Entry& e : kFields)
        if (auto m = std::get_if<int PlayerData::*>(&e.member)) this->*(*m) = progress.usageCount(e.name);
    Email = progress.email();
}

nlohmann::ordered_json PlayerData::toJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // The generic lambda is built once for each member type, so numbers, text and the array become
    // JSON number, string and array, and the ordered object keeps the table's order.
    for (const Entry& e : kFields) std::visit([&](auto member) { out[e.name] = this->*member; }, e.member);
    return out;
}
