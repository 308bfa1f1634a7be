#pragma once
// The parameters of an analytics event, in the order the game gave them.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sl {

using AnalyticsValue = std::variant<int, double, std::string, bool>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace sl
