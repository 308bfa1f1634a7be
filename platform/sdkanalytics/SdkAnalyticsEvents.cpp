/*
 * Forwards each analytics event to the console's event collector as a line of text, by listening
 * to the SDK's signal once the layer is installed; it adds no commands.
 */
#include "sdkanalytics/SdkAnalyticsEvents.h"

#include "analytics/AnalyticsFormat.h"
#include "automation/CommandLayer.h"
#include "automation/EventCollector.h"
#include "sdkanalytics/SdkAnalytics.h"

namespace sl {

CommandLayer SdkAnalyticsEvents::layer() {
    return {"analytics SDK layer", {}, [](Engine&, EventCollector& events) {
                events.listen(SdkAnalytics::events(), [](const std::string& name, const AnalyticsParams& params) {
                    return "sdk-analytics " + formatAnalyticsEvent(name, params);
                });
            }};
}

}  // namespace sl
