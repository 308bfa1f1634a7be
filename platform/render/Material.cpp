/*
 * Turns material names into shared Material objects. A name becomes a file path, the path is
 * looked up in a registry under a lock, and only a path not yet there is read and parsed. The
 * codec at the end brings scene JSON and console values to the same find(), and turns its
 * MaterialError into what each caller expects: a FieldError or false.
 */
#include "render/Material.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/DataFile.h"
#include "core/Engine.h"
#include "core/JsonText.h"
#include "render/MaterialCodec.h"

namespace sl {

namespace {

std::mutex registryMutex;
// Holds a reference of its own, so a loaded material outlives its last user and its file is not
// read again.
std::map<std::string, std::shared_ptr<Material>> registry;  // by file path

}  // namespace

std::shared_ptr<Material> Material::find(const std::string& name) {
    if (!Engine::exists()) throw MaterialError("material \"" + name + "\": there is no engine to load it for");
    return find(Engine::get().options().assetRoot, name);
}

std::shared_ptr<Material> Material::find(const std::string& assetRoot, const std::string& name) {
    if (!DataFile::isSafeName(name))
        throw MaterialError("material " + quoteJson(name) + ": a name is letters, digits, '_', '-' and '/' between parts");
    const std::string path = assetRoot + "/Materials/" + name + ".json";
    // Held through the load, so two threads asking for one file share one object. load() must not
    // call find(): the mutex is not recursive.
    std::lock_guard lock(registryMutex);
    auto& slot = registry[path];
    if (!slot) {
        try {
            slot = load(path, name);
        } catch (...) {
            // Takes out the empty slot made above, so that the registry holds loaded materials
            // only. slot dangles from here on.
            registry.erase(path);
            throw;
        }
    }
    return slot;
}

std::shared_ptr<Material> Material::load(const std::string& path, const std::string& name) {
    std::string text;
    std::string reason;
    if (!DataFile::read(path, text, reason))
        throw MaterialError("no material " + quoteJson(name) + ": cannot read " + path + " (" + reason + ")");
    nlohmann::json data;
    JsonProblem problem;
    if (!JsonText::parse(text, data, problem)) throw MaterialError(path + ": not valid JSON (" + problem.detail + ")");
    if (!data.is_object()) throw MaterialError(path + ": expected an object, got " + jsonKind(data));
    auto material = std::make_shared<Material>();
    material->name_ = name;
    // Absent keys keep their defaults: {} gives a white material with no texture and tiling 0. Any
    // bad key or value rejects the whole file.
    for (const auto& [key, value] : data.items()) {
        try {
            if (key == "color") {
                material->color_ = readColor(value);
            } else if (key == "texture") {
                if (!value.is_string()) throwWrongType("texture name", value);
                material->mainTexture_ = value.get<std::string>();
            } else if (key == "tiling") {
                if (!value.is_number() || value.get<float>() < 0) throwWrongType("number of 0 or more", value);
                material->tiling_ = value.get<float>();
            } else {
                throw FieldError("unknown field (known: color, texture, tiling)");
            }
        } catch (const FieldError& e) {
            throw MaterialError(path + ": field \"" + key + "\": " + e.what());
        }
    }
    return material;
}

void TypeCodec<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& out, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throwWrongType(name(), j);
    try {
        out = Material::find(j.get<std::string>());
    } catch (const MaterialError& e) {
        throw FieldError(e.what());
    }
}

// out changes only on success: a wrong type or a failed load returns false and leaves the old
// material in place.
bool TypeCodec<std::shared_ptr<Material>>::fromValue(std::shared_ptr<Material>& out, const Value& v) {
    if (v.isNone()) return out = nullptr, true;
    if (!v.is<std::string>()) return false;
    try {
        out = Material::find(v.as<std::string>());
        return true;
    } catch (const MaterialError&) {
        return false;
    }
}

}  // namespace sl
