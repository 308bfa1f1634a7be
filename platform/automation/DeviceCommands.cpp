/*
 * Console access to the network switch and the master volume. Each handler reads or changes static
 * state directly, so the commands need no engine or object reference.
 */
#include "automation/DeviceCommands.h"

#include "audio/AudioMixer.h"
#include "automation/ArgumentParser.h"
#include "automation/CommandRegistry.h"
#include "core/Value.h"
#include "device/Network.h"

namespace sl {

namespace {

std::string getNetwork(CommandCall&) { return Network::reachable() ? "on" : "off"; }

std::string setNetwork(CommandCall& c) {
    // The word is parsed before the setter is called, so a rejected argument leaves the network
    // state as it was.
    Network::setReachable(ArgumentParser::onOff(c.arg(0), "the network"));
    return "";
}

std::string getVolume(CommandCall&) { return formatFloat(AudioMixer::masterVolume()); }

}  // namespace

void DeviceCommands::install(CommandRegistry& registry) {
    registry.add("get network", {"get network", 0, 0, getNetwork});
    registry.add("set network", {"set network on|off", 1, 1, setNetwork});
    registry.add("get volume", {"get volume", 0, 0, getVolume});
}

}  // namespace sl
