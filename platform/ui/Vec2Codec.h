#pragma once
// Two-component vectors for UI placement (anchors, pivots, positions and sizes in
// reference units), read from scene data as [x, y] and shown as "x y".
#include <glm/vec2.hpp>

#include "core/TypeCodec.h"

namespace sl {

using Vec2 = glm::vec2;

template <>
struct TypeCodec<Vec2> {
    static const char* name() { return "vector [x, y]"; }
    static void read(Vec2& out, const nlohmann::json& j, LoadContext& ctx);
    static Value toValue(const Vec2& v);
};

}  // namespace sl
