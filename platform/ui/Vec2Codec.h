#pragma once
// UI vectors (Vec2.h) read from scene data as [x, y] and shown as "x y", for the
// reflect() of classes with such fields.
#include "core/TypeCodec.h"
#include "ui/Vec2.h"

namespace sl {

template <>
struct TypeCodec<Vec2> {
    static const char* name() { return "vector [x, y]"; }
    static void read(Vec2& out, const nlohmann::json& j, LoadContext& ctx);
    static Value toValue(const Vec2& v);
};

}  // namespace sl
