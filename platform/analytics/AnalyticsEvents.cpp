/*
 * Subscribes to the analytics signal when the layer's callback runs, not when layer() is called;
 * level_start with index 3 is returned as "analytics level_start level_index=3".
 */
#include "analytics/AnalyticsEvents.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsFormat.h"
#include "automation/CommandLayer.h"
#include "automation/EventCollector.h"

namespace sl {

CommandLayer AnalyticsEvents::layer() {
    return {"analytics layer", {}, [](Engine&, EventCollector& events) {
                events.listen(Analytics::events(), [](const std::string& name, const AnalyticsParams& params) {
                    return "analytics " + formatAnalyticsEvent(name, params);
                });
            }};
}

}  // namespace sl
