#pragma once
// The sound output: plays what the scene's audio sources ask for through
// SDL2_mixer. A looping or music source holds a channel until it is stopped or
// switched off; one-shots take any free channel. Each channel is heard at its
// source's volume times the master volume.
//
// open() never fails: without a working driver it tries the fallback driver, and
// without that it returns a silent device, so the game always starts. One device
// at a time; the app keeps it for its whole run (headless runs open none).
//
// Probing the drivers takes a tenth of a second or more, so the app makes the device
// with openLater() and finishes opening it once its first picture is up; the sounds
// started in between are kept and played then (those stopped meanwhile are not).
//
// It follows AudioMixer's pause: paused, every channel holds (Mix_Pause) and nothing
// is heard; a loop or music started meanwhile starts held, to be heard from the
// resume, and a sound that would end (a click, a one-shot) is dropped.
//
// A loop of a long clip (the music) is streamed, decoded as it plays, rather than
// held decoded in memory; one stream at a time, a second long loop takes a channel.
//
// The output is stereo whatever the card prefers. Every channel is mixed with
// headroom and a limiter on the master bus keeps the sum below full scale, so many
// sounds at once never clip.
//
//   auto audio = AudioDevice::openLater(assets);  // before the boot scene
//   ...first frame presented...
//   audio->finishOpening();
#include <memory>
#include <string>
#include <vector>

#include "core/Connection.h"
#include "core/Handle.h"


namespace sl {

class AudioSource;
class ClipCache;
class Engine;

class AudioDevice {
public:
    static std::unique_ptr<AudioDevice> open(const std::string& assetRoot, const std::string& fallbackDriver = "dummy");
    // Listens to the sources at once but opens no output until finishOpening().
    static std::unique_ptr<AudioDevice> openLater(const std::string& assetRoot,
                                                  const std::string& fallbackDriver = "dummy");
    // Opens the output and plays the sounds kept since openLater(); once only.
    void finishOpening();
    bool isWaiting() const { return waiting_; }
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isSilent() const { return !clips_; }
    const std::string& driver() const { return driver_; }  // empty when silent
    // The output's channels: 2 (stereo) once open, 0 when silent.
    int outputChannels() const;

    // Loads a clip ahead of its first use; false (and the error in the log) when it
    // cannot be loaded or the device is silent.
    bool preload(const std::string& clip);
    // Whether any sound of this source is still playing, paused or not.
    bool isPlaying(const AudioSource& source) const;
    // Whether any sound of this source is being heard now: playing and not paused.
    bool isHeard(const AudioSource& source) const;
    // Over every channel: the sounds playing (paused or not) and those heard now.
    int soundCount() const;
    int heardCount() const;
    // The mixer volume (0..128) of the source's newest sound; -1 when it plays none.
    int mixVolume(const AudioSource& source) const;

private:
    // What one mixer channel plays, and for whom.
    struct Voice {
        Handle<AudioSource> source;
        float volume = 0;   // the source's own volume when it started
        bool held = false;  // started by play(): the source's own sound, not a one-shot
        int order = 0;      // start order, to tell the newest sound of a source
    };

    // A sound asked for before the output was open.
    struct Waiting {
        Handle<AudioSource> source;
        std::string clip;
        float volume = 0;
        bool held = false;
    };

    AudioDevice(std::string assetRoot, std::string fallbackDriver);

    static bool openOutput(std::string& error);
    bool openDriver();
    void connect();
    void disconnect();
    void onStarted(AudioSource& source, const std::string& clip);
    void start(AudioSource& source, const std::string& clip, float volume, bool held);
    bool startStream(AudioSource& source, const std::string& clip, float volume, bool paused);
    void applyStreamVolume() const;
    static bool streamHeard();
    void keep(AudioSource& source, const std::string& clip, bool held);
    void onStopped(AudioSource& source);
    void onVolumeChanged(const AudioSource& source);
    void halt(const AudioSource& source, bool heldOnly);
    int freeChannel();
    void applyVolume(int channel) const;
    void applyMasterVolume() const;
    void applyPause(bool paused) const;
    static bool heard(int channel);

    std::string assetRoot_, fallbackDriver_;
    std::unique_ptr<ClipCache> clips_;
    std::string driver_;
    bool waiting_ = false;
    std::vector<Waiting> waitingSounds_;
    std::vector<Voice> voices_;  // by channel
    Voice stream_;               // what SDL_mixer's music stream plays, and for whom
    int started_ = 0;
    Engine* engine_ = nullptr;  // whose sources it hears; it must go before that engine
    std::vector<Connection> connections_;  // to the engine's sources and mixer
};

}  // namespace sl
