/*
 * Builds the console layer for sound: one command that reads the master volume, and a hook that
 * turns audio source signals into event texts.
 */
#include "audio/MixerCommands.h"

#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "automation/CommandLayer.h"
#include "automation/EventCollector.h"
#include "core/GameObject.h"
#include "core/Value.h"

namespace sl {

namespace {

std::string getVolume(CommandCall&) { return formatFloat(AudioMixer::masterVolume()); }

// Needs an engine to be current, since the static signal accessors look it up; Console::install
// scopes it.
void listen(Engine&, EventCollector& events) {
    events.listen(AudioSource::started(),
                  [](AudioSource& source, const std::string&) { return "sound " + source.gameObject()->path(); });
    events.listen(AudioSource::musicSwitched(),
                  [](AudioSource&, bool on) { return std::string("music ") + (on ? "on" : "off"); });
}

}  // namespace

CommandLayer MixerCommands::layer() {
    return {"audio layer", {{"get volume", {"get volume", 0, 0, getVolume}}}, listen};
}

}  // namespace sl
