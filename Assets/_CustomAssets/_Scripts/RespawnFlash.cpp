/*
 * Uses the object's active state as the flash's on and off: play switches it on and restarts the
 * tween, and update switches it off once the tween has stopped. The tween and audio source are
 * looked up at each use, so nothing is cached.
 */
#include "RespawnFlash.h"

#include "Controls.h"
#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "tween/Tween.h"

SL_REGISTER_COMPONENT(RespawnFlash)

void RespawnFlash::reflect(sl::ClassBuilder<RespawnFlash>& c) { c.op("play", &RespawnFlash::play); }

sl::Tween* RespawnFlash::tween() const { return gameObject()->getComponent<sl::Tween>(); }
sl::AudioSource* RespawnFlash::sound() const { return gameObject()->getComponent<sl::AudioSource>(); }

void RespawnFlash::play() {
    gameObject()->setActive(true);
    if (sl::Tween* fade = tween()) fade->restart();
    if (sl::AudioSource* whoosh = sound(); whoosh && Controls::isFX) whoosh->playOneShot(whoosh->clip());
}

bool RespawnFlash::playing() const {
    const sl::Tween* fade = tween();
    return gameObject()->activeInHierarchy() && fade && fade->isPlaying();
}

// Faded out, it is switched off rather than drawn invisible.
void RespawnFlash::update() {
    // An object without a tween also ends here, at its next update.
    if (const sl::Tween* fade = tween(); !fade || !fade->isPlaying()) gameObject()->setActive(false);
}
