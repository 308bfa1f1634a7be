/*
 * Reads a UI vector from a JSON array of exactly two numbers, assigning it only after that check,
 * and formats it space-separated.
 */
#include "ui/Vec2Codec.h"

#include <nlohmann/json.hpp>

namespace sl {

void TypeCodec<Vec2>::read(Vec2& out, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) throwWrongType(name(), j);
    out = Vec2(j[0].get<float>(), j[1].get<float>());
}

Value TypeCodec<Vec2>::toValue(const Vec2& v) { return Value(Value::Raw{formatFloat(v.x) + " " + formatFloat(v.y)}); }

}  // namespace sl
