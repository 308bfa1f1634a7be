#pragma once
// The master volume every source is heard at.
namespace sl {

class AudioMixer {
public:
    static float masterVolume();
    static void setMasterVolume(float volume);  // clamped to 0..1
};

}  // namespace sl
