/*
 * Keeps one SoundManager for the run through a static handle, which `awake` claims before marking
 * its object persistent, and finds the music source on that same object.
 */
#include "SoundManager.h"

#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "core/World.h"

SL_REGISTER_COMPONENT(SoundManager)

sl::Handle<SoundManager> SoundManager::instance;

void SoundManager::reflect(sl::ClassBuilder<SoundManager>& c) { c.staticField("instance", &SoundManager::instance); }

void SoundManager::awake() {
    // The comparison with `this` lets the kept copy pass if it wakes again; the return leaves
    // `instance` untouched.
    if (instance && instance.get() != this) {
        sl::World::destroy(*gameObject());
        return;
    }
    instance = this;
    sl::World::makePersistent(*gameObject());
}

sl::AudioSource* SoundManager::music() const { return getComponent<sl::AudioSource>(); }
