#pragma once
// Analytics parameters as the automation console prints them:
// `KEY=VALUE KEY=VALUE`, ints in decimal, doubles in shortest round-trip form,
// texts as JSON strings, bools as true/false. No parameters give an empty text.
#include <string>

#include "analytics/AnalyticsParams.h"

namespace sl {

std::string formatAnalyticsParams(const AnalyticsParams& params);
// `NAME KEY=VALUE …`, or just `NAME` without parameters.
std::string formatAnalyticsEvent(const std::string& name, const AnalyticsParams& params);

}  // namespace sl
