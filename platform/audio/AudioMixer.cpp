#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace sl {

namespace {

// The current engine's mixer: its volume, its pause and who hears of them (its audio
// device). A second engine starts with its own, at full volume and not paused.
struct MixerState {
    float masterVolume = 1;
    bool paused = false;
    Signal<float> volumeChanged;
    Signal<bool> pauseChanged;
};

MixerState& mixer() { return Engine::get().service<MixerState>(); }

}  // namespace

float AudioMixer::masterVolume() { return Engine::exists() ? mixer().masterVolume : 1.0f; }

void AudioMixer::setMasterVolume(float volume) {
    if (!std::isfinite(volume) || !Engine::exists()) return;
    MixerState& m = mixer();
    m.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    m.volumeChanged.emit(m.masterVolume);
}

Signal<float>& AudioMixer::volumeChanged() { return mixer().volumeChanged; }

bool AudioMixer::paused() { return Engine::exists() && mixer().paused; }

void AudioMixer::setPaused(bool paused) {
    if (!Engine::exists()) return;
    MixerState& m = mixer();
    if (paused == m.paused) return;
    m.paused = paused;
    m.pauseChanged.emit(paused);
}

Signal<bool>& AudioMixer::pauseChanged() { return mixer().pauseChanged; }

}  // namespace sl
