/*
 * Decides what a fall costs the player. Each entry of the player's car asks for an ad, plays the
 * fall effect and raises this zone's own count, which then picks between respawn, offer and
 * failure.
 */
#include "failed.h"

#include "GamePlay.h"
#include "LevelLoading.h"
#include "MobileAds.h"
#include "StuntFeedback.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "physics/Collider.h"

SL_REGISTER_COMPONENT(failed)

void failed::reflect(sl::ClassBuilder<failed>& c) {
    c.field("failpanel", &failed::failpanel).state("adbool1", &failed::adbool1).state("failIndex", &failed::failIndex);
}

// Entries up to this many put the vehicle back; the next one offers the respawn panel.
static constexpr int kRespawnEntries = 2;

void failed::start() {
    if (failpanel) failpanel->setActive(false);
}

void failed::onTriggerEnter(sl::Collider& other) {
    if (!other.gameObject()->compareTag("Player")) return;
    if (MobileAds::Instance) MobileAds::Instance->Show_InterstitialAd();
    // The position is taken before `respawnPlayer` is called, so the cloud appears where the car
    // fell.
    if (StuntFeedback::instance) StuntFeedback::instance->fellOut(other.gameObject()->position());
    // Saturating, so the count cannot wrap round and hand out respawns again.
    failIndex = sl::saturatingAdd(failIndex, 1);
    // Entries 1 and 2 respawn, entry 3 makes the offer, and entry 4 onward fails the level.
    if (failIndex <= kRespawnEntries) {
        if (LevelLoading::instance) LevelLoading::instance->respawnPlayer();
    } else if (failIndex == kRespawnEntries + 1) {
        if (GamePlay::instance) GamePlay::instance->showRespawnPanel();
    } else if (GamePlay::instance) {
        GamePlay::instance->levelFailed();
    }
}
