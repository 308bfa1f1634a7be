// Settings text → Settings::load. A rejected file must leave the settings as they
// were and give an error naming the file. Values may be secrets: neither an error nor
// a warning may quote one, which is checked by loading the same keys again with every
// text value replaced by a marker.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "FuzzFail.h"
#include "FuzzScratch.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/JsonText.h"
#include "core/Settings.h"

namespace {

constexpr const char* kKept = "kept-value";
constexpr const char* kMarker = "MARKED-VALUE";

using sl::fuzz::fail;

struct Outcome {
    bool loaded = false;
    std::string error;
    std::vector<std::string> logged;
};

// Loads the file over one preset key, then reads every key as each kind (a wrong kind
// only warns).
Outcome loadAndRead(const std::string& file, const nlohmann::json& parsed) {
    Outcome out;
    static sl::Engine engine({"", true});  // whose log the lines go to
    sl::Connection connection =
        engine.logLines().connect([&](sl::LogLevel, const std::string& line) { out.logged.push_back(line); });
    sl::Settings settings;
    settings.set("fuzz.kept", kKept);
    out.loaded = settings.load(file, out.error);
    if (!out.loaded && settings.text("fuzz.kept", "") != kKept) fail("a rejected file changed the settings", out.error);
    if (out.loaded && !out.error.empty()) fail("accepted with an error", out.error);
    if (!out.loaded && out.error.find(file) == std::string::npos) fail("rejected without naming the file", out.error);
    if (out.loaded && parsed.is_object()) {
        for (const auto& [key, value] : parsed.items()) {
            settings.text(key, "");
            settings.number(key, 0);
            settings.flag(key, false);
        }
    }
    connection.disconnect();
    return out;
}

void checkNothingQuoted(const sl::fuzz::FuzzScratch& scratch, const nlohmann::json& parsed) {
    nlohmann::json marked = parsed;
    for (auto& [key, value] : marked.items()) {
        if (key.find(kMarker) != std::string::npos) return;  // the key itself would be named
        if (value.is_string()) value = kMarker;
    }
    const std::string text = marked.dump();
    const std::string file =
        scratch.write("marked.json", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const Outcome out = loadAndRead(file, marked);
    if (out.error.find(kMarker) != std::string::npos) fail("the error quotes a value", out.error);
    for (const std::string& line : out.logged)
        if (line.find(kMarker) != std::string::npos) fail("the log quotes a value", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const sl::fuzz::FuzzScratch scratch("sl-fuzz-settings");
    const std::string file = scratch.write("settings.json", data, size);
    const nlohmann::json parsed =
        nlohmann::json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size, nullptr,
                              false);

    const Outcome out = loadAndRead(file, parsed);
    if (parsed.is_discarded()) {
        // Only where the text went wrong: the text itself may hold a secret.
        static const std::regex shape(
            "settings file .* is not valid JSON "
            "\\(((nested more than [0-9]+ deep at )?line [0-9]+, column [0-9]+|a number too large)\\)");
        if (out.loaded || !std::regex_match(out.error, shape))
            fail("invalid JSON without a position-only error", out.error);
    } else if (parsed.is_object() &&
               sl::JsonText::nestingDepth(std::string(data, data + size)) <= sl::JsonText::kMaxDepth) {
        // (Deeper trees are refused unread, and copying one here would exhaust the stack.)
        checkNothingQuoted(scratch, parsed);
    }
    return 0;
}
