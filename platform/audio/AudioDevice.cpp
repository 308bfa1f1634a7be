#include "audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "audio/ClipCache.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/Object.h"

namespace sl {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

// The master bus: every channel is mixed at half its level, so a few loud sounds at
// once add up without reaching full scale; the limiter then brings a single sound
// back up and holds the sum under its ceiling.
constexpr int kBusVolume = MIX_MAX_VOLUME / 2;
constexpr float kMakeUpGain = 1.6f;
constexpr float kCeiling = 0.89f * 32767;  // -1 dBFS
constexpr float kReleasePerSample = 1.0f / (0.25f * kSampleRate);  // back to full gain in 0.25 s

// Runs on the mixer's thread after every channel has been mixed. The whole buffer is
// there to look at, so the gain drops before the loudest sample of the buffer
// arrives, and recovers slowly; the last clamp only catches the rounding.
void limitMasterBus(void* state, Uint8* stream, int bytes) {
    float& gain = *static_cast<float*>(state);
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const int count = bytes / int(sizeof(Sint16));
    int peak = 1;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    const float needed = std::min(kMakeUpGain, kCeiling / float(peak));
    if (needed < gain) gain = needed;
    for (int i = 0; i < count; ++i) {
        const float out = std::clamp(float(samples[i]) * gain, -kCeiling, kCeiling);
        samples[i] = Sint16(std::lround(out));
        if ((i & 1) && gain < needed) gain = std::min(needed, gain + kReleasePerSample * kMakeUpGain);
    }
}

float gBusGain = kMakeUpGain;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(const std::string& assetRoot, const std::string& fallbackDriver) {
    auto device = openLater(assetRoot, fallbackDriver);
    device->finishOpening();
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::openLater(const std::string& assetRoot, const std::string& fallbackDriver) {
    std::unique_ptr<AudioDevice> device(new AudioDevice(assetRoot, fallbackDriver));
    device->connect();
    return device;
}

AudioDevice::AudioDevice(std::string assetRoot, std::string fallbackDriver)
    : assetRoot_(std::move(assetRoot)), fallbackDriver_(std::move(fallbackDriver)), waiting_(true) {}

void AudioDevice::finishOpening() {
    if (!waiting_) return;
    waiting_ = false;
    std::vector<Waiting> sounds = std::move(waitingSounds_);
    waitingSounds_.clear();
    if (!openDriver()) {
        disconnect();
        return;
    }
    clips_ = std::make_unique<ClipCache>(assetRoot_);
    voices_.resize(Mix_AllocateChannels(kFirstChannels));
    for (const Waiting& w : sounds) {
        AudioSource* source = w.source.get();
        // A source's own sound only if it still plays that clip; a one-shot while its source lives.
        if (!source || (w.held && !(source->isPlaying() && source->clip() == w.clip))) continue;
        start(*source, w.clip, w.held ? source->volume() : w.volume, w.held);
    }
}

bool AudioDevice::openDriver() {
    std::string error;
    if (openOutput(error)) {
        driver_ = SDL_GetCurrentAudioDriver();
        return true;
    }
    DebugLog::warning("audio: " + error + "; trying the " + fallbackDriver_ + " driver");

    // The hint is read only while the subsystem starts; the override beats SDL_AUDIODRIVER.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, fallbackDriver_.c_str(), SDL_HINT_OVERRIDE);
    const bool opened = openOutput(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) {
        driver_ = SDL_GetCurrentAudioDriver();
        return true;
    }
    DebugLog::error("audio: " + error + "; the game goes on without sound");
    return false;
}

bool AudioDevice::openOutput(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Stereo 16-bit whatever the device prefers (SDL converts): mono clips are heard in the
    // middle, and the bus limiter reads the samples it expects.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        error = std::string("cannot open the ") + SDL_GetCurrentAudioDriver() + " audio device: " + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_MasterVolume(kBusVolume);
    gBusGain = kMakeUpGain;
    Mix_SetPostMix(limitMasterBus, &gBusGain);
    return true;
}

void AudioDevice::connect() {
    engine_ = Engine::current();
    if (!engine_) return;  // no sources to hear
    connections_.push_back(AudioSource::started().connect(
        [this](AudioSource& source, const std::string& clip) { onStarted(source, clip); }));
    connections_.push_back(AudioSource::stopped().connect([this](AudioSource& source) { onStopped(source); }));
    connections_.push_back(AudioMixer::volumeChanged().connect([this](float) { applyMasterVolume(); }));
    connections_.push_back(
        AudioSource::volumeChanged().connect([this](AudioSource& source) { onVolumeChanged(source); }));
    connections_.push_back(AudioMixer::pauseChanged().connect([this](bool paused) { applyPause(paused); }));
}

void AudioDevice::disconnect() {
    connections_.clear();
    engine_ = nullptr;
}

AudioDevice::~AudioDevice() {
    disconnect();
    if (isSilent()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    clips_.reset();  // the chunks go before the device they were converted for
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::outputChannels() const {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    return !isSilent() && Mix_QuerySpec(&rate, &format, &channels) ? channels : 0;
}

bool AudioDevice::preload(const std::string& clip) { return clips_ && clips_->get(clip); }

bool AudioDevice::isPlaying(const AudioSource& source) const {
    if (stream_.source.get() == &source && Mix_PlayingMusic()) return true;
    for (size_t c = 0; c < voices_.size(); ++c)
        if (voices_[c].source.get() == &source && Mix_Playing(static_cast<int>(c))) return true;
    return false;
}

bool AudioDevice::heard(int channel) { return Mix_Playing(channel) && !Mix_Paused(channel); }
bool AudioDevice::streamHeard() { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

bool AudioDevice::isHeard(const AudioSource& source) const {
    if (stream_.source.get() == &source && streamHeard()) return true;
    for (size_t c = 0; c < voices_.size(); ++c)
        if (voices_[c].source.get() == &source && heard(static_cast<int>(c))) return true;
    return false;
}

int AudioDevice::soundCount() const {
    int n = stream_.source && Mix_PlayingMusic() ? 1 : 0;
    for (size_t c = 0; c < voices_.size(); ++c) n += Mix_Playing(static_cast<int>(c)) ? 1 : 0;
    return n;
}

int AudioDevice::heardCount() const {
    int n = stream_.source && streamHeard() ? 1 : 0;
    for (size_t c = 0; c < voices_.size(); ++c) n += heard(static_cast<int>(c)) ? 1 : 0;
    return n;
}

int AudioDevice::mixVolume(const AudioSource& source) const {
    int newest = -1;
    for (size_t c = 0; c < voices_.size(); ++c)
        if (voices_[c].source.get() == &source && Mix_Playing(static_cast<int>(c)) &&
            (newest < 0 || voices_[c].order > voices_[newest].order))
            newest = static_cast<int>(c);
    if (stream_.source.get() == &source && Mix_PlayingMusic() && (newest < 0 || stream_.order > voices_[newest].order)) {
        const float level = std::clamp(stream_.volume, 0.0f, 1.0f) * AudioMixer::masterVolume();
        return static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
    }
    return newest < 0 ? -1 : Mix_Volume(newest, -1);
}

void AudioDevice::onStarted(AudioSource& source, const std::string& clip) {
    // play() marks the source playing before it announces its own clip; a one-shot does neither.
    const bool held = source.isPlaying() && clip == source.clip();
    if (waiting_)
        keep(source, clip, held);
    else if (clips_)
        start(source, clip, source.volume(), held);
}

void AudioDevice::keep(AudioSource& source, const std::string& clip, bool held) {
    // play() restarts the clip: one kept sound of its own per source.
    if (held) std::erase_if(waitingSounds_, [&](const Waiting& w) { return w.held && w.source.get() == &source; });
    waitingSounds_.push_back(Waiting{Handle<AudioSource>(&source), clip, source.volume(), held});
}

void AudioDevice::start(AudioSource& source, const std::string& clip, float volume, bool held) {
    const bool looping = held && (source.loop() || source.isMusic());
    const bool paused = AudioMixer::paused();
    if (paused && !looping) {  // a sound that ends belongs to its moment
        if (held) halt(source, true);  // play() restarts the clip: the one before goes
        return;
    }
    if (looping && startStream(source, clip, volume, paused)) return;
    Mix_Chunk* chunk = clips_->get(clip);
    if (!chunk) return;  // the cache has said why
    if (held) halt(source, true);  // play() restarts the clip
    const int channel = freeChannel();
    if (channel < 0) {
        DebugLog::warning("audio: no free channel for clip \"" + clip + "\"");
        return;
    }
    voices_[channel] = Voice{Handle<AudioSource>(&source), volume, held, ++started_};
    // Before the sound starts, so it is never heard louder; while paused it starts
    // silent and held, so the mixer's thread hears nothing of it until the resume.
    if (paused)
        Mix_Volume(channel, 0);
    else
        applyVolume(channel);
    if (Mix_PlayChannel(channel, chunk, looping ? -1 : 0) < 0) {
        DebugLog::warning("audio: cannot play clip \"" + clip + "\": " + Mix_GetError());
        voices_[channel] = Voice{};
        return;
    }
    if (paused) {
        Mix_Pause(channel);
        applyVolume(channel);
    }
}

bool AudioDevice::startStream(AudioSource& source, const std::string& clip, float volume, bool paused) {
    Mix_Music* music = clips_->stream(clip);
    if (!music) return false;
    halt(source, true);  // play() restarts the clip
    if (Mix_PlayingMusic()) return false;  // another source's loop holds the stream
    stream_ = Voice{Handle<AudioSource>(&source), volume, true, ++started_};
    // As for a channel: never heard louder, and held from its start while paused.
    if (paused)
        Mix_VolumeMusic(0);
    else
        applyStreamVolume();
    if (Mix_PlayMusic(music, -1) < 0) {
        DebugLog::warning("audio: cannot stream clip \"" + clip + "\": " + Mix_GetError());
        stream_ = Voice{};
        return false;
    }
    if (paused) {
        Mix_PauseMusic();
        applyStreamVolume();
    }
    return true;
}

// The stream is not mixed through the master bus's volume: it gets the same share here.
void AudioDevice::applyStreamVolume() const {
    const float level = std::clamp(stream_.volume, 0.0f, 1.0f) * AudioMixer::masterVolume();
    Mix_VolumeMusic(static_cast<int>(std::lround(level * MIX_MAX_VOLUME)) * kBusVolume / MIX_MAX_VOLUME);
}

int AudioDevice::freeChannel() {
    for (size_t c = 0; c < voices_.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    if (static_cast<int>(voices_.size()) >= kMostChannels) return -1;
    const int first = static_cast<int>(voices_.size());
    voices_.resize(Mix_AllocateChannels(first * 2));
    return static_cast<int>(voices_.size()) > first ? first : -1;
}

void AudioDevice::onStopped(AudioSource& source) {
    std::erase_if(waitingSounds_, [&](const Waiting& w) { return w.source.get() == &source; });
    halt(source, false);
}

// Only the source's own sound follows its volume; one-shots keep the level they started at.
void AudioDevice::onVolumeChanged(const AudioSource& source) {
    if (stream_.source.get() == &source) {
        stream_.volume = source.volume();
        applyStreamVolume();
    }
    for (size_t c = 0; c < voices_.size(); ++c) {
        Voice& voice = voices_[c];
        if (voice.source.get() != &source || !voice.held) continue;
        voice.volume = source.volume();
        applyVolume(static_cast<int>(c));
    }
}

void AudioDevice::halt(const AudioSource& source, bool heldOnly) {
    if (stream_.source.get() == &source) {
        Mix_HaltMusic();
        stream_ = Voice{};
    }
    for (size_t c = 0; c < voices_.size(); ++c) {
        Voice& voice = voices_[c];
        if (voice.source.get() != &source || (heldOnly && !voice.held)) continue;
        Mix_HaltChannel(static_cast<int>(c));
        voice = Voice{};
    }
}

void AudioDevice::applyVolume(int channel) const {
    const float level = std::clamp(voices_[channel].volume, 0.0f, 1.0f) * AudioMixer::masterVolume();
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void AudioDevice::applyMasterVolume() const {
    if (stream_.source) applyStreamVolume();
    for (size_t c = 0; c < voices_.size(); ++c) applyVolume(static_cast<int>(c));
}

void AudioDevice::applyPause(bool paused) const {
    if (!clips_) return;  // silent, or not open yet: start() reads the pause when it is
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace sl
