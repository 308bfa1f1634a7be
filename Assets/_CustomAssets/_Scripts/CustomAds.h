#pragma once
// An in-house ad rotation: its ads one at a time, switching on real time, so it
// keeps turning while the game's time stands still. Pressing an ad opens its link
// when the device is online.
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Reflect.h"

class CustomAds : public sl::Component {
    SL_COMPONENT(CustomAds)
public:
    void onEnable() override;
    void InHouseAd(std::string Link);

private:
    sl::Routine rotate(float wait);

    float TimePop = 2;
    std::vector<sl::Handle<sl::GameObject>> adsSet;
    int adIndex = 0;
};
