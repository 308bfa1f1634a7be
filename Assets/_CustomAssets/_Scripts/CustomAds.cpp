/*
 * Turns through adsSet with a routine that starts its own successor: rotate() waits, hides the
 * previous ad, shows the one at adIndex, steps the index and starts again with TimePop. onEnable()
 * begins with the ads hidden and the index at 0. An empty set ends the chain.
 */
#include "CustomAds.h"

#include "core/ClassBuilder.h"
#include "device/LinkOpener.h"
#include "device/Network.h"
#include "tween/Tween.h"

SL_REGISTER_COMPONENT(CustomAds)

void CustomAds::reflect(sl::ClassBuilder<CustomAds>& c) {
    c.field("TimePop", &CustomAds::TimePop)
        .field("adsSet", &CustomAds::adsSet)
        .state("adIndex", &CustomAds::adIndex)
        .op("InHouseAd", &CustomAds::InHouseAd);
}

// The first ad comes up this long after the rotation is switched on.
static constexpr float kFirstAdDelay = 1;

void CustomAds::onEnable() {
    adIndex = 0;
    for (auto& ad : adsSet)
        if (ad) ad->setActive(false);
    startRoutine(rotate(kFirstAdDelay));
}

sl::Routine CustomAds::rotate(float wait) {
    co_await sl::waitRealtime(wait);
    if (adsSet.empty()) co_return;
    const int count = int(adsSet.size());
    // Wraps backwards: with three ads and adIndex 0, the previous is 2. A single ad is its own
    // predecessor, hidden and shown again.
    const int previous = adIndex == 0 ? count - 1 : adIndex - 1;
    if (adsSet[previous]) adsSet[previous]->setActive(false);
    if (auto& ad = adsSet[adIndex]) {
        ad->setActive(true);
        if (auto* tween = ad->getComponent<sl::Tween>()) tween->restart();
    }
    adIndex = adIndex == count - 1 ? 0 : adIndex + 1;
    startRoutine(rotate(TimePop));
}

void CustomAds::InHouseAd(std::string Link) {
    if (sl::Network::reachable()) sl::LinkOpener::open(Link);
}
