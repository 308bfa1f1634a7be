#pragma once
// A sound source on a scene object. Disabling it stops it; enabling it with
// playOnAwake plays its clip from the start. The mixing backend plays what the
// sources ask for; without a device nothing is heard and the game goes on.
#include <string>

#include "core/Reflect.h"
#include "core/Signal.h"

namespace sl {

class AudioSource : public Component {
    SL_COMPONENT(AudioSource)
public:
    void onEnable() override;
    void onDisable() override;

    void play();                                  // the clip from its start
    void playOneShot(const std::string& clip);    // a clip over whatever plays
    void stop();
    bool isPlaying() const { return playing_; }
    const std::string& clip() const { return clip_; }
    bool loop() const { return loop_; }
    float volume() const { return volume_; }
    // Takes effect at once on what the source is playing (clamped to 0..1).
    void setVolume(float volume);
    bool isMusic() const { return music_; }
    int timesStarted() const { return timesStarted_; }

    // The current engine's sources (only while there is an engine):
    // a source started playing (a clip or a one-shot).
    static Signal<AudioSource&, const std::string&>& started();
    // A source marked as music was switched on or off.
    static Signal<AudioSource&, bool>& musicSwitched();
    // A source was stopped or switched off: whatever it plays must fall silent.
    static Signal<AudioSource&>& stopped();
    // A source's volume changed while it may be playing.
    static Signal<AudioSource&>& volumeChanged();

private:
    std::string clip_;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool music_ = false;
    float volume_ = 1;
    bool playing_ = false;
    int timesStarted_ = 0;
};

}  // namespace sl
