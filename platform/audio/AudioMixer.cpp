/*
 * Volume and pause are kept in file statics, so they outlast any one engine, while the signals
 * telling of them are a service of the current engine. Each setter stores first and emits second,
 * so a listener reading back sees the new state.
 */
#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace sl {

static float gMasterVolume = 1;
static bool gPaused = false;

namespace {

// Told to the current engine's listeners (its audio device).
struct MixerSignals {
    Signal<float> volumeChanged;
    Signal<bool> pauseChanged;
};

MixerSignals& signals() { return Engine::get().service<MixerSignals>(); }

}  // namespace

float AudioMixer::masterVolume() { return gMasterVolume; }
void AudioMixer::setMasterVolume(float volume) {
    // NaN would pass through clamp unchanged; infinities are dropped as well, leaving the old
    // volume.
    if (!std::isfinite(volume)) return;
    gMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (Engine::exists()) volumeChanged().emit(gMasterVolume);
}

Signal<float>& AudioMixer::volumeChanged() { return signals().volumeChanged; }

bool AudioMixer::paused() { return gPaused; }

void AudioMixer::setPaused(bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    if (Engine::exists()) pauseChanged().emit(paused);
}

Signal<bool>& AudioMixer::pauseChanged() { return signals().pauseChanged; }

}  // namespace sl
