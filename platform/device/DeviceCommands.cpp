/*
 * Supplies the console commands that read and set network reachability, along with an install step
 * that turns opened links into console events. The handlers act on Network directly.
 */
#include "device/DeviceCommands.h"

#include "automation/ArgumentParser.h"
#include "automation/CommandLayer.h"
#include "automation/EventCollector.h"
#include "device/LinkOpener.h"
#include "device/Network.h"

namespace sl {

namespace {

std::string getNetwork(CommandCall&) { return Network::reachable() ? "on" : "off"; }

std::string setNetwork(CommandCall& c) {
    Network::setReachable(ArgumentParser::onOff(c.arg(0), "the network"));
    return "";
}

}  // namespace

CommandLayer DeviceCommands::layer() {
    return {"device layer",
            {
                {"get network", {"get network", 0, 0, getNetwork}},
                {"set network", {"set network on|off", 1, 1, setNetwork}},
            },
            [](Engine&, EventCollector& events) {
                // opened() needs a current engine. Without one, this switch would change
                // LinkOpener's shared fallback state instead.
                LinkOpener::setLaunchEnabled(false);
                events.listen(LinkOpener::opened(), [](const std::string& url) { return "link " + url; });
            }};
}

}  // namespace sl
