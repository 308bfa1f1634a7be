#pragma once
// The master volume every source is heard at, and the pause that holds every sound
// (music and effects) while the application is interrupted. Both belong to the current
// engine; with none, the volume reads full and nothing is paused.
#include "core/Signal.h"

namespace sl {

class AudioMixer {
public:
    static float masterVolume();
    static void setMasterVolume(float volume);  // clamped to 0..1
    // The master volume changed; carries the new value.
    static Signal<float>& volumeChanged();

    // Paused, every sound holds where it is and none is heard; of the sounds asked
    // for meanwhile, loops and music are kept to be heard from the resume and those
    // that would end are dropped (they belong to their moment).
    static bool paused();
    static void setPaused(bool paused);
    // The pause was switched; carries the new state. Told only of changes.
    static Signal<bool>& pauseChanged();
};

}  // namespace sl
