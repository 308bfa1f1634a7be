/*
 * Builds the command layer that reports on sound output, reading the device and the mixer afresh
 * at each call.
 */
#include "AudioCommands.h"

#include <nlohmann/json.hpp>

#include "audio/AudioDevice.h"
#include "audio/AudioMixer.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"

namespace {

std::string audio(const sl::AudioDevice* device) {
    if (!device) throw sl::CommandError("there is no audio device in headless mode");
    return nlohmann::json{{"driver", device->driver()},
                          {"paused", sl::AudioMixer::paused()},
                          {"sounds", device->soundCount()},
                          {"heard", device->heardCount()}}
        .dump();
}

}  // namespace

sl::CommandLayer AudioCommands::layer(const std::unique_ptr<sl::AudioDevice>& device) {
    // The lambda keeps a reference to the caller's pointer, not the device, so it sees one opened
    // later; that `unique_ptr` must outlive the layer.
    return {"audio device",
            {{"get audio", {"get audio", 0, 0, [&device](sl::CommandCall&) { return audio(device.get()); }}}},
            {}};
}
