/*
 * Converts between JSON, Value and the types of fields. A read() checks the kind of JSON before it
 * takes the value and reports a mismatch by throwing FieldError, whereas fromValue() reports one
 * by returning false. Object references are read in two steps: the JSON kind is checked at once,
 * but the object is looked up by a deferred step. toValue() turns handles into something to show,
 * with an empty Value for a scene load or routine handle that holds nothing.
 */
#include "TypeCodec.h"

#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "AsyncOperation.h"
#include "Engine.h"
#include "GameObject.h"
#include "JsonText.h"
#include "RoutineHandle.h"

namespace sl {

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

bool jsonIsNull(const nlohmann::json& j) { return j.is_null(); }
bool jsonIsText(const nlohmann::json& j) { return j.is_string(); }
bool jsonIsList(const nlohmann::json& j) { return j.is_array(); }
std::string jsonText(const nlohmann::json& j) { return j.get<std::string>(); }
size_t jsonListSize(const nlohmann::json& j) { return j.size(); }
// The index must be below jsonListSize(); reading past the end of a const list is undefined.
const nlohmann::json& jsonEntry(const nlohmann::json& list, size_t index) { return list[index]; }

std::string objectPath(const GameObject& object) { return object.path(); }

// A null input also ends in null, as dynamic_cast passes null through.
GameObject* referencedObject(Object* o) {
    if (auto go = dynamic_cast<GameObject*>(o)) return go;
    if (auto c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

void TypeCodec<int>::read(int& out, const nlohmann::json& j, LoadContext&) {
    // A number written 3.0 is a float to the parser and is refused, though its value is whole.
    if (!j.is_number_integer()) throwWrongType(name(), j);
    // Taken wide first, so 3000000000 is caught by the range check rather than wrapped into an
    // int.
    const auto v = j.get<long long>();
    if (v < INT_MIN || v > INT_MAX) throw FieldError("integer " + std::to_string(v) + " is out of range");
    out = int(v);
}

void TypeCodec<float>::read(float& out, const nlohmann::json& j, LoadContext&) { out = readFloat(j, name()); }

void TypeCodec<bool>::read(bool& out, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throwWrongType(name(), j);
    out = j.get<bool>();
}

void TypeCodec<std::string>::read(std::string& out, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throwWrongType(name(), j);
    out = j.get<std::string>();
}

void TypeCodec<Vec3>::read(Vec3& out, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 3) throwWrongType(name(), j);
    // All three entries are read before the assignment, so a bad one leaves the vector as it was.
    out = Vec3(readFloat(j[0], name()), readFloat(j[1], name()), readFloat(j[2], name()));
}

void TypeCodec<Color>::read(Color& out, const nlohmann::json& j, LoadContext&) { out = readColor(j); }

Color readColor(const nlohmann::json& j) {
    const char* name = TypeCodec<Color>::name();
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) throwWrongType(name, j);
        // The digits are checked first because strtol would quietly make a number of a bad pair.
        // "#ff8000" gives 1, 128 / 255 or about 0.502, and 0, with alpha 1.
        auto byte = [&](size_t at) { return float(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    // List entries are taken as they are, with no limit to 0..1; three of them mean an alpha of 1.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throwWrongType(name, j);
    return Color{readFloat(j[0], name), readFloat(j[1], name), readFloat(j[2], name),
                 j.size() == 4 ? readFloat(j[3], name) : 1.0f};
}

void TypeCodec<Handle<GameObject>>::read(Handle<GameObject>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throwWrongType(name(), j);
    const std::string& ref = j.get_ref<const std::string&>();  // lives until the fixups have run
    // The field is captured by reference, so it must stay at its address until this runs; it keeps
    // its old value up to then.
    ctx.defer([&out, &ctx, &ref] { out = ctx.resolveHandle(ref); });
}

Value TypeCodec<Handle<GameObject>>::toValue(const Handle<GameObject>& h) {
    return Value(static_cast<Object*>(h.get()));
}

bool TypeCodec<GameObject*>::fromValue(GameObject*& out, const Value& v) {
    if (!v.is<Object*>()) return false;
    Object* o = v.as<Object*>();
    // A null object is a valid argument that clears the reference, whereas an object of another
    // kind is refused. referencedObject() could not tell the two apart, as it answers null to
    // both.
    if (!o) return out = nullptr, true;
    if (auto go = dynamic_cast<GameObject*>(o)) return out = go, true;
    if (auto c = dynamic_cast<Component*>(o)) return out = c->gameObject(), true;
    return false;
}

bool TypeCodec<Handle<GameObject>>::fromValue(Handle<GameObject>& out, const Value& v) {
    // Filled in place of out, so a refused value leaves the handle as it was.
    GameObject* raw = nullptr;
    if (!TypeCodec<GameObject*>::fromValue(raw, v)) return false;
    out = raw;
    return true;
}

Value TypeCodec<AsyncOperation>::toValue(const AsyncOperation& op) {
    if (!op) return Value();
    // The order of the tests matters: failed() is asked only of an operation that is done, and
    // progress only of one that is not. At 0.95 with activation not allowed the state is "held".
    const char* state = op.isDone() ? (op.failed() ? "failed" : "done")
                        : op.progress() >= 0.9f ? (op.allowSceneActivation() ? "activating" : "held")
                                                : "loading";
    return Value(Value::Raw{quoteJson(op.sceneName()) + " " + state});
}

Value TypeCodec<RoutineHandle>::toValue(const RoutineHandle& h) {
    if (!h) return Value();
    // Asks the current engine, so a handle that is not empty can be shown only while there is one.
    return Value(Value::Raw{Engine::get().routines().isRunning(h) ? "running" : "ended"});
}

}  // namespace sl
