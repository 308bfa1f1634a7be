/*
 * Registers one read-only console command that answers with a JSON object built afresh at each
 * call, from the audio device and from the mixer's global paused state.
 */
#include "AudioCommands.h"

#include <nlohmann/json.hpp>

#include "audio/AudioDevice.h"
#include "audio/AudioMixer.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandRegistry.h"

void AudioCommands::install(sl::CommandRegistry& registry, const std::unique_ptr<sl::AudioDevice>& device) {
    // Captures the owning pointer by reference, not the device itself: it is still null when the
    // console is made and is looked at again on each call. The unique_ptr therefore has to outlive
    // the registry's use of this command.
    registry.add("get audio", {"get audio", 0, 0, [&device](sl::CommandCall&) {
                                   if (!device) throw sl::CommandError("there is no audio device in headless mode");
                                   return nlohmann::json{{"driver", device->driver()},
                                                         {"paused", sl::AudioMixer::paused()},
                                                         {"sounds", device->soundCount()},
                                                         {"heard", device->heardCount()}}
                                       .dump();
                               }});
}
