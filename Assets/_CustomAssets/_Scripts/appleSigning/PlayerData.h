#pragma once
// A snapshot of every usage counter, read from the progress store when it is made.
// It does not follow later changes.
#include <array>
#include <nlohmann/json.hpp>
#include <string>

struct PlayerData {
    int Quits = 0;
    int Opens = 0;
    std::string Email;
    int PlayClick = 0;
    int Settings = 0;
    int RateUs = 0;
    int MoreGames = 0;
    int Shop = 0;
    int SpecialOfferClick = 0;
    int SwitchCar = 0;
    int BuyCar = 0;
    int SelectCar = 0;
    int UnlockAllVehicles = 0;
    int SoundSwitch = 0;
    int MusicSwitch = 0;
    int Privacy = 0;
    int SwitchControl = 0;
    int QuitNo = 0;
    // Entry i from "LevelsPlayed" + i: level i's play count (entry 0 is always 0).
    std::array<int, 50> LevelsPlayed{};
    int WatchForMoney = 0;
    int ShowStore = 0;
    int Back = 0;
    int ToHome = 0;
    int Restart = 0;
    int Resume = 0;
    int DoubleReward = 0;

    // The argument is not used.
    explicit PlayerData(int unused);

    // The fields in declared order.
    nlohmann::ordered_json toJson() const;
};
