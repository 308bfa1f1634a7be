#pragma once
// How each field type is read from scene data, shown to the console, and taken as
// an operation's argument. Other layers add codecs for their own types (materials,
// clips) by specialising TypeCodec.
//
// Only the JSON library's declarations are read here: the readers that look into a
// value are out of line (TypeCodec.cpp), so that a class's reflect() does not parse
// the whole JSON library. Neither is the scene graph: the reference codecs reach it
// through componentOn(), instantiated where the class is complete.
#include <cmath>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "Component.h"
#include "Handle.h"
#include "LoadContext.h"
#include "Math.h"
#include "Object.h"
#include "Value.h"

namespace sl {

class AsyncOperation;
class GameObject;
struct OperationBinding;
struct RoutineHandle;

template <class T, class Enable = void>
struct TypeCodec;  // specialise: name(), read(out, json, ctx), toValue(v), fromValue(out, value)

// Scene data can set fields of this type.
template <class T>
concept SceneReadable = requires(T& out, const nlohmann::json& j, LoadContext& ctx) {
    TypeCodec<T>::read(out, j, ctx);
};
// An operation can take an argument of this type.
template <class T>
concept ArgumentType = requires(T& out, const Value& v) {
    { TypeCodec<T>::fromValue(out, v) } -> std::same_as<bool>;
};

std::string jsonKind(const nlohmann::json& j);
[[noreturn]] void throwWrongType(const char* expected, const nlohmann::json& j);
// A JSON number as a float; FieldError when it is not a number or beyond a float's
// range (1e39 would be infinite, and the physics then NaN).
float readFloat(const nlohmann::json& j, const char* expected);
// A colour as scenes write it ([r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa"), for
// data files that are not scenes; FieldError otherwise.
Color readColor(const nlohmann::json& j);

// What the codec templates ask of a JSON value.
bool jsonIsNull(const nlohmann::json& j);
bool jsonIsText(const nlohmann::json& j);
bool jsonIsList(const nlohmann::json& j);
std::string jsonText(const nlohmann::json& j);  // of a text
size_t jsonListSize(const nlohmann::json& j);   // of a list
const nlohmann::json& jsonEntry(const nlohmann::json& list, size_t index);

// The component of kind T on an object (null: none), and the object's path. G is
// GameObject: a template, so that it is complete only where a codec is used.
template <class T, class G>
T* componentOn(G& object) {
    return object.template getComponent<T>();
}
std::string objectPath(const GameObject& object);
// The object an object reference stands for: the object itself, or a component's
// object; null for anything else.
GameObject* referencedObject(Object* o);

template <>
struct TypeCodec<int> {
    static const char* name() { return "integer"; }
    static void read(int& out, const nlohmann::json& j, LoadContext&);
    static Value toValue(int v) { return Value(v); }
    static bool fromValue(int& out, const Value& v) {
        if (!v.is<std::int64_t>()) return false;
        const auto i = v.as<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = int(i);
        return true;
    }
};

template <>
struct TypeCodec<float> {
    static const char* name() { return "number"; }
    static void read(float& out, const nlohmann::json& j, LoadContext&);
    static Value toValue(float v) { return Value(v); }
    static bool fromValue(float& out, const Value& v) {
        if (!v.isNumber() || !std::isfinite(float(v.number()))) return false;
        out = float(v.number());
        return true;
    }
};

template <>
struct TypeCodec<bool> {
    static const char* name() { return "boolean"; }
    static void read(bool& out, const nlohmann::json& j, LoadContext&);
    static Value toValue(bool v) { return Value(v); }
    static bool fromValue(bool& out, const Value& v) {
        if (!v.is<bool>()) return false;
        out = v.as<bool>();
        return true;
    }
};

template <>
struct TypeCodec<std::string> {
    static const char* name() { return "text"; }
    static void read(std::string& out, const nlohmann::json& j, LoadContext&);
    static Value toValue(const std::string& v) { return Value(v); }
    static bool fromValue(std::string& out, const Value& v) {
        if (!v.is<std::string>()) return false;
        out = v.as<std::string>();
        return true;
    }
};

template <>
struct TypeCodec<Vec3> {
    static const char* name() { return "vector [x, y, z]"; }
    static void read(Vec3& out, const nlohmann::json& j, LoadContext&);
    static Value toValue(const Vec3& v) { return Value(v); }
};

template <>
struct TypeCodec<Color> {
    static const char* name() { return "colour [r, g, b, a] or \"#rrggbbaa\""; }
    static void read(Color& out, const nlohmann::json& j, LoadContext&);
    static Value toValue(const Color& v) { return Value(v); }
};

// A reference to a scene object.
template <>
struct TypeCodec<Handle<GameObject>> {
    static const char* name() { return "object reference"; }
    static void read(Handle<GameObject>& out, const nlohmann::json& j, LoadContext& ctx);
    static Value toValue(const Handle<GameObject>& h);
    static bool fromValue(Handle<GameObject>& out, const Value& v);
};

template <>
struct TypeCodec<GameObject*> {
    static const char* name() { return "object reference"; }
    static bool fromValue(GameObject*& out, const Value& v);
};

// A reference to a component: the scene gives the path of its object.
template <class T>
struct TypeCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string name() { return std::string("reference to a ") + T::className(); }
    static void read(Handle<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (jsonIsNull(j)) {
            out = nullptr;
            return;
        }
        if (!jsonIsText(j)) throwWrongType(name().c_str(), j);
        ctx.defer([&out, &ctx, ref = jsonText(j)] {
            GameObject& target = ctx.resolve(ref);
            T* c = componentOn<T>(target);
            if (!c) throw FieldError("object " + objectPath(target) + " has no " + T::className());
            out = c;
        });
    }
    static Value toValue(const Handle<T>& h) { return Value(static_cast<Object*>(h.get())); }
    static bool fromValue(Handle<T>& out, const Value& v) {
        T* raw = nullptr;
        if (!TypeCodec<T*>::fromValue(raw, v)) return false;
        out = raw;
        return true;
    }
};

template <class T>
struct TypeCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string name() { return std::string("reference to a ") + T::className(); }
    static bool fromValue(T*& out, const Value& v) {
        if (!v.is<Object*>()) return false;
        Object* o = v.as<Object*>();
        if (!o) return out = nullptr, true;
        if (auto t = dynamic_cast<T*>(o)) return out = t, true;
        GameObject* go = referencedObject(o);
        return go && (out = componentOn<T>(*go)) != nullptr;
    }
};

template <class T>
struct TypeCodec<std::vector<T>> {
    static std::string name() { return std::string("list of ") + std::string(TypeCodec<T>::name()); }
    static void read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx)
        requires SceneReadable<T>
    {
        if (!jsonIsList(j)) throwWrongType(name().c_str(), j);
        const size_t size = jsonListSize(j);
        out.clear();
        out.resize(size);  // never resized again, so deferred fixups may keep addresses
        for (size_t i = 0; i < size; ++i) {
            try {
                TypeCodec<T>::read(out[i], jsonEntry(j, i), ctx);
            } catch (const FieldError& e) {
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static Value toValue(const std::vector<T>& v) {
        Value::List list;
        list.reserve(v.size());
        for (auto& e : v) list.push_back(TypeCodec<T>::toValue(e));
        return Value(std::move(list));
    }
};

// A scene-configured call of an operation (OperationBinding.h).
template <>
struct TypeCodec<OperationBinding> {
    static const char* name() { return "operation binding {\"target\", \"operation\", \"argument\"}"; }
    static void read(OperationBinding& out, const nlohmann::json& j, LoadContext& ctx);
    static Value toValue(const OperationBinding& b);
};

// Runtime handles, readable by the console.
template <>
struct TypeCodec<AsyncOperation> {
    static const char* name() { return "scene load"; }
    static Value toValue(const AsyncOperation& op);  // none, or "Name" held|loading|done
};

template <>
struct TypeCodec<RoutineHandle> {
    static const char* name() { return "routine"; }
    static Value toValue(const RoutineHandle& h);  // none, running or ended
};

}  // namespace sl
