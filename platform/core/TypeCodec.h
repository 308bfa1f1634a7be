#pragma once
// How each field type is read from scene data, shown to the console, and taken as
// an operation's argument. Other layers add codecs for their own types (materials,
// clips) by specialising TypeCodec.
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "AsyncOperation.h"
#include "Component.h"
#include "GameObject.h"
#include "Handle.h"
#include "LoadContext.h"
#include "Math.h"
#include "RoutineHandle.h"
#include "Value.h"

namespace sl {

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

template <>
struct TypeCodec<int> {
    static const char* name() { return "integer"; }
    static void read(int& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number_integer()) throwWrongType(name(), j);
        const auto v = j.get<long long>();
        if (v < INT_MIN || v > INT_MAX) throw FieldError("integer " + std::to_string(v) + " is out of range");
        out = int(v);
    }
    static Value toValue(int v) { return Value(v); }
    static bool fromValue(int& out, const Value& v) {
        if (!v.is<std::int64_t>()) return false;
        const auto i = v.as<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = int(i);
        return true;
    }
};

template <>
struct TypeCodec<float> {
    static const char* name() { return "number"; }
    static void read(float& out, const nlohmann::json& j, LoadContext&) { out = readFloat(j, name()); }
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
    static void read(bool& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) throwWrongType(name(), j);
        out = j.get<bool>();
    }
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
    static void read(std::string& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) throwWrongType(name(), j);
        out = j.get<std::string>();
    }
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
    static void read(Handle<GameObject>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throwWrongType(name(), j);
        const std::string& ref = j.get_ref<const std::string&>();  // lives until the fixups have run
        ctx.defer([&out, &ctx, &ref] { out = ctx.resolveHandle(ref); });
    }
    static Value toValue(const Handle<GameObject>& h) { return Value(static_cast<Object*>(h.get())); }
    static bool fromValue(Handle<GameObject>& out, const Value& v);
};

template <>
struct TypeCodec<GameObject*> {
    static const char* name() { return "object reference"; }
    static bool fromValue(GameObject*& out, const Value& v) {
        if (!v.is<Object*>()) return false;
        Object* o = v.as<Object*>();
        if (!o) return out = nullptr, true;
        if (auto go = dynamic_cast<GameObject*>(o)) return out = go, true;
        if (auto c = dynamic_cast<Component*>(o)) return out = c->gameObject(), true;
        return false;
    }
};

// A reference to a component: the scene gives the path of its object.
template <class T>
struct TypeCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string name() { return std::string("reference to a ") + T::className(); }
    static void read(Handle<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throwWrongType(name().c_str(), j);
        const std::string& ref = j.get_ref<const std::string&>();  // lives until the fixups have run
        ctx.defer([&out, &ctx, &ref] {
            GameObject& target = ctx.resolve(ref);
            T* c = target.getComponent<T>();
            if (!c) throw FieldError("object " + target.path() + " has no " + T::className());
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
        if (auto go = dynamic_cast<GameObject*>(o)) return (out = go->getComponent<T>()) != nullptr;
        if (auto c = dynamic_cast<Component*>(o)) return (out = c->gameObject()->getComponent<T>()) != nullptr;
        return false;
    }
};

template <class T>
struct TypeCodec<std::vector<T>> {
    static std::string name() { return std::string("list of ") + std::string(TypeCodec<T>::name()); }
    static void read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx)
        requires SceneReadable<T>
    {
        if (!j.is_array()) throwWrongType(name().c_str(), j);
        out.clear();
        out.resize(j.size());  // never resized again, so deferred fixups may keep addresses
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                TypeCodec<T>::read(out[i], j[i], ctx);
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
