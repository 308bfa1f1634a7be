#pragma once
// The analytics SDK under the console: every event shows as
// `event sdk-analytics NAME KEY=VALUE …`, its parameters in order.
namespace sl {

struct CommandLayer;

class SdkAnalyticsEvents {
public:
    static CommandLayer layer();
};

}  // namespace sl
