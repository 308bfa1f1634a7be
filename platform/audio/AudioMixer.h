#pragma once
// The master volume every source is heard at.
#include "core/Signal.h"

namespace sl {

class AudioMixer {
public:
    static float masterVolume();
    static void setMasterVolume(float volume);  // clamped to 0..1
    // The master volume changed; carries the new value.
    static Signal<float>& volumeChanged();
};

}  // namespace sl
