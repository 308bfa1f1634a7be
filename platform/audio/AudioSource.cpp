#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace sl {

SL_REGISTER_COMPONENT(AudioSource)

void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip_)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("music", &AudioSource::music_)
        .field("volume", &AudioSource::volume_)
        .state("isPlaying", &AudioSource::playing_)
        .state("timesStarted", &AudioSource::timesStarted_)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("playOneShot", &AudioSource::playOneShot);
}

Signal<AudioSource&, const std::string&>& AudioSource::started() {
    static Signal<AudioSource&, const std::string&> s;
    return s;
}

Signal<AudioSource&, bool>& AudioSource::musicSwitched() {
    static Signal<AudioSource&, bool> s;
    return s;
}

Signal<AudioSource&>& AudioSource::stopped() {
    static Signal<AudioSource&> s;
    return s;
}

Signal<AudioSource&>& AudioSource::volumeChanged() {
    static Signal<AudioSource&> s;
    return s;
}

void AudioSource::setVolume(float volume) {
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (clamped == volume_) return;
    volume_ = clamped;
    volumeChanged().emit(*this);
}

void AudioSource::onEnable() {
    if (music_) musicSwitched().emit(*this, true);
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    playing_ = false;
    stopped().emit(*this);
    if (music_) musicSwitched().emit(*this, false);
}

void AudioSource::play() {
    if (!isLive() || !enabled()) return;  // as on every engine: a switched-off source stays silent
    playing_ = true;
    ++timesStarted_;
    started().emit(*this, clip_);
}

void AudioSource::playOneShot(const std::string& clip) {
    if (!isLive() || !enabled()) return;
    ++timesStarted_;
    started().emit(*this, clip);
}

void AudioSource::stop() {
    playing_ = false;
    stopped().emit(*this);
}

}  // namespace sl
