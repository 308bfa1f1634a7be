/*
 * Holds settings as typed values in one map, read through lookups that fall back to a default
 * rather than fail. A load checks the whole file into a map of its own and merges it only at the
 * end, so a bad entry cannot leave half a file applied. The merge and the setters both finish in
 * changed(), which takes a new version; a reader that kept a value compares versions to learn that
 * it must read again.
 */
#include "Settings.h"

#include <atomic>
#include <utility>

#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "DebugLog.h"
#include "Engine.h"
#include "JsonText.h"

namespace sl {
namespace {

template <class T>
constexpr const char* typeName() {
    if constexpr (std::is_same_v<T, std::string>) return "text";
    if constexpr (std::is_same_v<T, double>) return "number";
    return "flag";
}

const char* typeName(const std::variant<std::string, double, bool>& value) {
    // The index follows the order of the variant's alternatives: 0 text, 1 number, 2 flag.
    // Reordering Settings::Value means changing this switch with it.
    switch (value.index()) {
        case 0: return typeName<std::string>();
        case 1: return typeName<double>();
        default: return typeName<bool>();
    }
}

bool readFile(const std::string& file, std::string& text, std::string& error) {
    std::string reason;
    if (DataFile::read(file, text, reason)) return true;
    // A missing file is told apart by the exact reason text from DataFile::read(); any other
    // reason is appended as it stands.
    error = "settings file " + file + (reason == "no such file" ? " not found" : " cannot be read: " + reason);
    return false;
}

}  // namespace

bool Settings::load(const std::string& file, std::string& error) {
    std::string text;
    if (!readFile(file, text, error)) return false;

    nlohmann::json root;
    JsonProblem problem;
    if (!JsonText::parse(text, root, problem)) {
        // Only where and what: nlohmann's own words quote the text, which may be a secret.
        error = "settings file " + file + " is not valid JSON (" + problem.brief + ")";
        return false;
    }
    if (!root.is_object()) {
        error = "settings file " + file + " must hold a JSON object of settings";
        return false;
    }

    std::map<std::string, Value> loaded;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            loaded[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            loaded[key] = value.get<bool>();
        } else if (value.is_number()) {
            // Integers become doubles too, so 3 and 3.0 read the same through number().
            loaded[key] = value.get<double>();
        } else {
            const char* kind = value.is_null() ? "null" : value.is_array() ? "an array" : "an object";
            error = "settings file " + file + ": key \"" + key + "\" holds " + kind +
                    "; a setting is a text, a number or true/false";
            return false;
        }
    }
    for (auto& [key, value] : loaded) values_[key] = std::move(value);
    changed();
    error.clear();
    return true;
}

template <class T>
T Settings::lookup(const std::string& key, T fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    // T must be one of the variant's own types, or get_if does not compile. No conversion is
    // tried: a stored 1 read as a flag gives the fallback, with a warning at each read.
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    DebugLog::warning("Setting \"" + key + "\" is a " + typeName(found->second) + ", not a " + typeName<T>() +
                      "; using the default");
    return fallback;
}

std::string Settings::text(const std::string& key, const std::string& fallback) const { return lookup(key, fallback); }
double Settings::number(const std::string& key, double fallback) const { return lookup(key, fallback); }
bool Settings::flag(const std::string& key, bool fallback) const { return lookup(key, fallback); }

// From one count for every Settings, so a version names one set of values, also
// after an assignment.
void Settings::changed() {
    // The first change yields 2, so it cannot equal the 1 that a fresh, empty Settings starts
    // with.
    static std::atomic<std::uint64_t> counter{1};
    version_ = ++counter;
}

bool Settings::readsAsFlag(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() || std::holds_alternative<bool>(found->second);
}

void Settings::assign(const std::string& key, Value value) {
    values_[key] = std::move(value);
    changed();
}

void Settings::set(const std::string& key, const std::string& value) { assign(key, value); }
// Null is stored as an empty text, since a std::string must not be built from a null pointer.
void Settings::set(const std::string& key, const char* value) { assign(key, std::string(value ? value : "")); }
void Settings::set(const std::string& key, double value) { assign(key, value); }
void Settings::set(const std::string& key, int value) { assign(key, static_cast<double>(value)); }
void Settings::set(const std::string& key, bool value) { assign(key, value); }

Settings& Settings::global() { return Engine::get().service<Settings>(); }

}  // namespace sl
