/*
 * Lets console lines play the part of the ad SDK by emitting the current SDK's own signals, so
 * listeners react as they would to a real report. A line enters at report, which sends impressions
 * to their own reader and looks other events up by name. In the other direction, the layer listens
 * to the SDK's calls and turns each into an event line.
 */
#include "ads/AdCommands.h"

#include <limits>
#include <string>

#include "ads/AdSdk.h"
#include "automation/ArgumentParser.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "automation/EventCollector.h"

namespace sl {

namespace {

// Built anew on each call, since the pointers lead into the SDK passed in. Names must match
// exactly; null means unknown, which report turns into an error.
Signal<>* eventSignal(AdSdk& sdk, const std::string& name) {
    const std::pair<const char*, Signal<>*> events[] = {
        {"init-complete", &sdk.initializationCompleted}, {"opened", &sdk.rewardedVideoOpened},
        {"rewarded", &sdk.rewardedVideoRewarded},        {"closed", &sdk.rewardedVideoClosed},
        {"show-failed", &sdk.rewardedVideoShowFailed},   {"unavailable", &sdk.rewardedVideoUnavailable},
        {"available", &sdk.rewardedVideoAvailable},      {"clicked", &sdk.rewardedVideoClicked},
    };
    for (auto& [n, s] : events)
        if (name == n) return s;
    return nullptr;
}

std::string impression(CommandCall& c) {
    AdSdk& sdk = AdSdk::current();
    if (c.size() == 1) {
        sdk.impressionDataReady.emit(nullptr);
        return "";
    }
    if (c.size() != 5) throw CommandError("usage: ad impression NETWORK UNIT INSTANCE REVENUE (or ad impression alone)");
    // Bare words or JSON-quoted texts, as the SDK's names come.
    ImpressionRecord record{c.arg(1).text, c.arg(2).text, c.arg(3).text, std::nullopt};
    // Only a bare none leaves the revenue empty; a quoted "none" goes to the number reader like
    // any other word.
    if (c.arg(4).quoted || c.arg(4).text != "none")
        record.revenue = ArgumentParser::number(c.arg(4), "REVENUE (or none)", -std::numeric_limits<double>::max(),
                                                std::numeric_limits<double>::max());
    // The record lives on this stack frame, so a listener must copy what it wants to keep.
    sdk.impressionDataReady.emit(&record);
    return "";
}

std::string report(CommandCall& c) {
    const std::string event = ArgumentParser::name(c.arg(0), "EVENT");
    if (event == "impression") return impression(c);
    // Checked before the lookup, so extra words are refused whether or not the event exists.
    if (c.size() != 1) throw CommandError("ad " + event + " takes no more words");
    Signal<>* signal = eventSignal(AdSdk::current(), event);
    if (!signal)
        throw CommandError("unknown ad event " + event +
                           " (init-complete, opened, rewarded, closed, show-failed, unavailable, available, clicked, "
                           "impression)");
    signal->emit();
    return "";
}

// The call "init" with the arguments "*********" and "BANNER" becomes "ads init ********* BANNER".
std::string joined(const std::string& call, const std::vector<std::string>& args) {
    std::string line = "ads " + call;
    for (auto& a : args) line += " " + a;
    return line;
}

}  // namespace

CommandLayer AdCommands::layer() {
    return {"ad SDK layer",
            {
                {"ad", {"ad EVENT | ad impression [NETWORK UNIT INSTANCE REVENUE]", 1, 5, report}},
            },
            [](Engine&, EventCollector& events) { events.listen(AdSdk::calls(), joined); }};
}

}  // namespace sl
