/*
 * Holds the non-template half of the codecs: checked reading from JSON, and text for runtime
 * handles. Readers throw FieldError on bad data, while fromValue answers false instead. Scene
 * fields and standalone data files share one colour reader.
 */
#include "TypeCodec.h"

#include <cstdlib>

#include "Engine.h"
#include "JsonText.h"

namespace sl {

// Each phrase carries its article because it completes "expected ..., got ...". 5 counts as an
// integer, 5.0 as a number.
std::string jsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "something else";
    }
}

void throwWrongType(const char* expected, const nlohmann::json& j) {
    throw FieldError(std::string("expected ") + expected + ", got " + jsonKind(j) + " " + JsonText::excerpt(j));
}

float readFloat(const nlohmann::json& j, const char* expected) {
    if (!j.is_number()) throwWrongType(expected, j);
    const float v = j.get<float>();
    if (!std::isfinite(v)) throw FieldError("the number " + JsonText::excerpt(j) + " is too large");
    return v;
}

void TypeCodec<Vec3>::read(Vec3& out, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 3) throwWrongType(name(), j);
    // All three numbers are read before the assignment, so a bad entry leaves out unchanged.
    out = Vec3(readFloat(j[0], name()), readFloat(j[1], name()), readFloat(j[2], name()));
}

void TypeCodec<Color>::read(Color& out, const nlohmann::json& j, LoadContext&) { out = readColor(j); }

Color readColor(const nlohmann::json& j) {
    const char* name = TypeCodec<Color>::name();
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Checking every digit up front matters because strtol would quietly accept signs, spaces
        // or a partial number.
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) throwWrongType(name, j);
        // Two hex digits become 0 to 1: "#ff8000" gives 1, about 0.502, 0, and alpha 1 as no
        // fourth pair exists.
        auto byte = [&](size_t at) { return float(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throwWrongType(name, j);
    // List entries are taken as written, not divided by 255.
    return Color{readFloat(j[0], name), readFloat(j[1], name), readFloat(j[2], name),
                 j.size() == 4 ? readFloat(j[3], name) : 1.0f};
}

// Going through the raw pointer codec lets a component stand for its object and a null object
// clear the handle.
bool TypeCodec<Handle<GameObject>>::fromValue(Handle<GameObject>& out, const Value& v) {
    GameObject* raw = nullptr;
    if (!TypeCodec<GameObject*>::fromValue(raw, v)) return false;
    out = raw;
    return true;
}

Value TypeCodec<AsyncOperation>::toValue(const AsyncOperation& op) {
    if (!op) return Value();
    // Tested in order: finished first, then 0.9 progress or more, where the activation flag
    // decides between activating and held.
    const char* state = op.isDone() ? (op.failed() ? "failed" : "done")
                        : op.progress() >= 0.9f ? (op.allowSceneActivation() ? "activating" : "held")
                                                : "loading";
    // Raw keeps the already quoted name from being quoted again.
    return Value(Value::Raw{quoteJson(op.sceneName()) + " " + state});
}

Value TypeCodec<RoutineHandle>::toValue(const RoutineHandle& h) {
    if (!h) return Value();
    return Value(Value::Raw{Engine::get().routines().isRunning(h) ? "running" : "ended"});
}

}  // namespace sl
