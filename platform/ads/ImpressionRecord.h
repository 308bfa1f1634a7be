#pragma once
// What the ad SDK reports of one shown ad.
#include <optional>
#include <string>

namespace sl {

struct ImpressionRecord {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
    std::optional<double> revenue;  // some networks report none
};

}  // namespace sl
