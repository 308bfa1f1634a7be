/*
 * Turns event parameters into one line of text, choosing each value's form by the type its variant
 * holds.
 */
#include "AnalyticsFormat.h"

#include <nlohmann/json.hpp>

#include "core/NumberText.h"

namespace sl {
namespace {

std::string formatValue(const AnalyticsValue& value) {
    struct Formatter {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(double v) const { return NumberText::shortest(v); }
        std::string operator()(const std::string& v) const {
            // Quoting and escaping keep a text with spaces or line breaks on one line; invalid
            // UTF-8 is replaced, where the default handler would throw.
            return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Formatter{}, value);
}

}  // namespace

std::string formatAnalyticsParams(const AnalyticsParams& params) {
    std::string line;
    for (const auto& [key, value] : params) {
        if (!line.empty()) line += ' ';
        line += key + '=' + formatValue(value);
    }
    return line;
}

std::string formatAnalyticsEvent(const std::string& name, const AnalyticsParams& params) {
    const std::string rest = formatAnalyticsParams(params);
    // For example, level_start with level_index 3 gives "level_start level_index=3".
    return rest.empty() ? name : name + " " + rest;
}

}  // namespace sl
