/*
 * Holds the playing state of a sound on a scene object and tells listeners about it; no audio is
 * produced here. Calls such as play, stop and setVolume first update the object's own fields, then
 * emit on signals kept as a service of the current engine, so two engines do not hear each other's
 * sources. With no engine the fields still change and the emit is skipped.
 */
#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Engine.h"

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

namespace {

// What the sources of one engine tell its mixing backend and its console.
struct SourceSignals {
    Signal<AudioSource&, const std::string&> started;
    Signal<AudioSource&, bool> musicSwitched;
    Signal<AudioSource&> stopped;
    Signal<AudioSource&> volumeChanged;
};

SourceSignals& signals() { return Engine::get().service<SourceSignals>(); }

// A source outside any engine has nobody to tell.
SourceSignals* listeners() { return Engine::exists() ? &signals() : nullptr; }

}  // namespace

Signal<AudioSource&, const std::string&>& AudioSource::started() { return signals().started; }
Signal<AudioSource&, bool>& AudioSource::musicSwitched() { return signals().musicSwitched; }
Signal<AudioSource&>& AudioSource::stopped() { return signals().stopped; }
Signal<AudioSource&>& AudioSource::volumeChanged() { return signals().volumeChanged; }

void AudioSource::setVolume(float volume) {
    // std::clamp hands NaN back unchanged, and NaN equals nothing, so without this test it would
    // be stored and emitted on each call. Infinity clamps to 1.
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (clamped == volume_) return;
    volume_ = clamped;
    if (auto* to = listeners()) to->volumeChanged.emit(*this);
}

void AudioSource::onEnable() {
    // Music is announced before play, so a listener has had the switch by the time started
    // arrives.
    if (auto* to = listeners(); to && music_) to->musicSwitched.emit(*this, true);
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    playing_ = false;
    if (auto* to = listeners()) to->stopped.emit(*this);
    if (auto* to = listeners(); to && music_) to->musicSwitched.emit(*this, false);
}

void AudioSource::play() {
    if (!isLive() || !enabled()) return;  // as on every engine: a switched-off source stays silent
    playing_ = true;
    ++timesStarted_;
    if (auto* to = listeners()) to->started.emit(*this, clip_);
}

// Leaves playing_ alone, so isPlaying speaks of play() only, while timesStarted counts both.
void AudioSource::playOneShot(const std::string& clip) {
    if (!isLive() || !enabled()) return;
    ++timesStarted_;
    if (auto* to = listeners()) to->started.emit(*this, clip);
}

void AudioSource::stop() {
    playing_ = false;
    if (auto* to = listeners()) to->stopped.emit(*this);
}

}  // namespace sl
