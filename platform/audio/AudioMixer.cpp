#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace sl {

static float gMasterVolume = 1;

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

}  // namespace sl
