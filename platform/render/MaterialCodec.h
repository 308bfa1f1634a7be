#pragma once
// A scene field of type std::shared_ptr<Material> names the material by text, and the
// console shows and takes that name. For the reflect() of classes with such a field.
#include <memory>

#include "core/TypeCodec.h"
#include "render/Material.h"

namespace sl {

template <>
struct TypeCodec<std::shared_ptr<Material>> {
    static const char* name() { return "material"; }
    static void read(std::shared_ptr<Material>& out, const nlohmann::json& j, LoadContext& ctx);
    static Value toValue(const std::shared_ptr<Material>& m) { return m ? Value(m->name()) : Value(); }
    static bool fromValue(std::shared_ptr<Material>& out, const Value& v);
};

}  // namespace sl
