/*
 * Reads a model's JSON into groups of parts, checking each value on the way. load turns a name
 * into a path and text, parse checks the outer object, and readGroup and readParts fill one group
 * at a time. The helpers report faults by throwing FieldError, which parse catches and turns into
 * a false return with a message, so callers deal with no FieldError from a bad group. One running
 * part total passes through all the groups, which makes the part limit hold for the model and not
 * for each group.
 */
#include "render/ModelFile.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/DataFile.h"
#include "core/EnumCodec.h"
#include "core/JsonText.h"
#include "core/LoadContext.h"
#include "core/TypeCodec.h"

namespace sl {

namespace {

constexpr int kNumbersPerPart = 9;

float readBounded(const nlohmann::json& j) {
    // The one limit serves sizes, positions and angles alike.
    const float v = readFloat(j, "number");
    if (std::abs(v) > ModelFile::kMaxExtent) throw FieldError("the number " + JsonText::excerpt(j) + " is out of range");
    return v;
}

void readParts(const nlohmann::json& j, ModelGroup& group, std::size_t& total) {
    // The remainder test keeps the reads below inside the array, as they take nine numbers at a
    // time. An empty list passes and gives a group without parts.
    if (!j.is_array() || j.size() % kNumbersPerPart != 0)
        throw FieldError("\"parts\" must be a list of numbers, nine a part, not " + JsonText::excerpt(j));
    const std::size_t count = j.size() / kNumbersPerPart;
    // Checked before the reserve and the copying, so an oversized list is refused before memory is
    // set aside for its parts.
    if ((total += count) > ModelFile::kMaxParts)
        throw FieldError("more than " + std::to_string(ModelFile::kMaxParts) + " parts");
    group.parts.reserve(count);
    for (std::size_t i = 0; i < j.size(); i += kNumbersPerPart) {
        float n[kNumbersPerPart];
        for (int k = 0; k < kNumbersPerPart; ++k) n[k] = readBounded(j[i + std::size_t(k)]);
        // Parts are counted from 1 in messages: i = 9 is reported as part 2.
        if (n[0] < 0 || n[1] < 0 || n[2] < 0) throw FieldError("part " + std::to_string(i / kNumbersPerPart + 1) + ": a size below 0");
        group.parts.push_back({{n[0], n[1], n[2]}, {n[3], n[4], n[5]}, {n[6], n[7], n[8]}});
    }
}

ModelGroup readGroup(const nlohmann::json& j, std::size_t& total) {
    if (!j.is_object()) throw FieldError("expected an object, got " + jsonKind(j));
    ModelGroup group;
    for (const auto& [key, value] : j.items()) {
        if (key == "shape") {
            // fromText writes the shape as it reads it, so the strip test has to come after it. A
            // strip is refused because a part carries only a size, and a strip cannot be built
            // from one.
            if (!value.is_string() || !TypeCodec<MeshShape>::fromText(group.shape, value.get<std::string>()) ||
                group.shape == MeshShape::Strip)
                throw FieldError("\"shape\" must be box, cylinder, sphere or plane, not " + JsonText::excerpt(value));
        } else if (key == "color") {
            group.color = readColor(value);
        } else if (key == "parts") {
            readParts(value, group, total);
        } else {
            throw FieldError("unknown field \"" + JsonText::excerpt(key) + "\" (known: shape, color, parts)");
        }
    }
    // A field left out keeps its default, so a group without a shape is made of boxes.
    return group;
}

}  // namespace

bool ModelFile::load(const std::string& assetRoot, const std::string& name, std::vector<ModelGroup>& out,
                     std::string& error) {
    // The name becomes part of a path, so it is checked first. A refusal here or a failed read
    // leaves out as it was; only parse clears it.
    if (!DataFile::isSafeName(name)) {
        error = "model " + quoteJson(name) + ": a name is letters, digits, '_', '-' and '/' between parts";
        return false;
    }
    const std::string path = assetRoot + "/Models/" + name + ".json";
    std::string text, reason;
    if (!DataFile::read(path, text, reason, kMaxBytes)) {
        error = "no model " + quoteJson(name) + ": cannot read " + path + " (" + reason + ")";
        return false;
    }
    return parse(text, path, out, error);
}

bool ModelFile::parse(const std::string& text, const std::string& where, std::vector<ModelGroup>& out,
                      std::string& error) {
    out.clear();
    nlohmann::json data;
    JsonProblem problem;
    if (!JsonText::parse(text, data, problem)) {
        error = where + ": not valid JSON (" + problem.detail + ")";
        return false;
    }
    if (!data.is_object() || !data.contains("groups") || data.size() != 1 || !data["groups"].is_array()) {
        error = where + ": expected an object with one field, \"groups\", a list";
        return false;
    }
    std::size_t total = 0;
    const nlohmann::json& groups = data["groups"];
    for (std::size_t i = 0; i < groups.size(); ++i) {
        try {
            out.push_back(readGroup(groups[i], total));
        } catch (const FieldError& e) {
            error = where + ": group " + std::to_string(i + 1) + ": " + e.what();
            // Drops the groups read before the faulty one, so a caller never gets half a model.
            out.clear();
            return false;
        }
    }
    return true;
}

}  // namespace sl
