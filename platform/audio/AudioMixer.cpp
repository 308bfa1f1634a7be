#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace sl {

static float gMasterVolume = 1;
static bool gPaused = false;

float AudioMixer::masterVolume() { return gMasterVolume; }
void AudioMixer::setMasterVolume(float volume) {
    if (!std::isfinite(volume)) return;
    gMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    volumeChanged().emit(gMasterVolume);
}

Signal<float>& AudioMixer::volumeChanged() {
    static Signal<float> s;
    return s;
}

bool AudioMixer::paused() { return gPaused; }

void AudioMixer::setPaused(bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    pauseChanged().emit(paused);
}

Signal<bool>& AudioMixer::pauseChanged() {
    static Signal<bool> s;
    return s;
}

}  // namespace sl
