#include "SceneMusic.h"

#include "SoundManager.h"
#include "audio/AudioSource.h"
#include "core/DebugLog.h"
#include "core/GameObject.h"

SL_REGISTER_COMPONENT(SceneMusic)

void SceneMusic::reflect(sl::ClassBuilder<SceneMusic>& c) { c.field("clip", &SceneMusic::clip_); }

void SceneMusic::start() {
    sl::AudioSource* music = SoundManager::instance ? SoundManager::instance->music() : nullptr;
    if (!music) return;  // a level started without the menu (tests, --level) has no music player
    if (clip_.empty()) {
        sl::DebugLog::error("SceneMusic on " + gameObject()->path() + ": no clip");
        return;
    }
    music->setClip(clip_);
}
