/*
 * Turns the player's car's jolts into a particle burst, a sound, a camera shake and a vibration.
 * `onEnable` publishes the component in `instance` and subscribes to the jolt signal, and
 * `onDisable` ends the subscription. Falls do not come through that signal: a fail zone calls
 * `fellOut` directly. Both paths share `burst` and `play`, which skip whatever the scene left
 * unset.
 */
#include "StuntFeedback.h"

#include "Controls.h"
#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "device/Haptics.h"
#include "vehicle/CarController.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/JoltDetector.h"

SL_REGISTER_COMPONENT(StuntFeedback)

sl::Handle<StuntFeedback> StuntFeedback::instance;

void StuntFeedback::reflect(sl::ClassBuilder<StuntFeedback>& c) {
    c.field("sparks", &StuntFeedback::sparks)
        .field("dust", &StuntFeedback::dust)
        .field("cloud", &StuntFeedback::cloud)
        .field("sound", &StuntFeedback::sound)
        .field("impactClip", &StuntFeedback::impactClip)
        .field("landingClip", &StuntFeedback::landingClip)
        .field("fallClip", &StuntFeedback::fallClip)
        .field("chase", &StuntFeedback::chase)
        .staticField("instance", &StuntFeedback::instance);
}

// A hit this hard or a landing this big also shakes the view.
static constexpr float kShakeFrom = 0.35f;

void StuntFeedback::onEnable() {
    instance = this;
    // The callback holds a handle and tests it on each jolt instead of relying on a bare `this`.
    sl::Handle<StuntFeedback> self = this;
    connection = sl::JoltDetector::jolts().connect([self](const sl::CarJolt& jolt) {
        if (self) self->jolted(jolt);
    });
}

void StuntFeedback::onDisable() {
    connection.disconnect();
}

void StuntFeedback::jolted(const sl::CarJolt& jolt) {
    // One signal serves every detector, so jolts of cars that are not the player's are dropped
    // here.
    if (!Controls::isFX || !jolt.car || jolt.car->role() != sl::CarRole::Player) return;
    const bool landing = jolt.kind == sl::CarJolt::Kind::Landing;
    burst(landing ? dust : sparks, jolt.position);
    play(landing ? landingClip : impactClip);
    // The threshold applies to hits and landings alike; weaker jolts still get their burst, sound
    // and vibration.
    if (chase && jolt.strength >= kShakeFrom) chase->shake(jolt.strength);
    // Felt as well as seen: a hit longer than a landing's thump.
    const double ms = landing ? 60 + 40 * jolt.strength : 120 + 80 * jolt.strength;
    // At strength 0.5 a landing lasts 60 + 20 = 80 ms and a hit 120 + 40 = 160 ms.
    sl::Haptics::current().pulse(jolt.strength, int(ms));
}

void StuntFeedback::fellOut(const sl::Vec3& position) {
    if (!Controls::isFX) return;
    burst(cloud, position);
    play(fallClip);
}

// Switched on again, a burst starts over where it now stands.
void StuntFeedback::burst(const sl::Handle<sl::GameObject>& effect, const sl::Vec3& position) {
    if (!effect) return;
    // Switched off first because an effect still active from the last burst would not be switched
    // on anew; it is moved while off so that it starts at the new place.
    effect->setActive(false);
    effect->setPosition(position);
    effect->setActive(true);
}

void StuntFeedback::play(const std::string& clip) {
    if (sound && !clip.empty()) sound->playOneShot(clip);
}
