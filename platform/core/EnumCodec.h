#pragma once
// The codec of every enum whose names are listed (EnumNames.h): fields of it read,
// show and take those names.
#include <iterator>
#include <string>

#include "EnumNames.h"
#include "TypeCodec.h"

namespace sl {

template <NamedEnum E>
struct TypeCodec<E> {
    // "one of "a", "b" or "c"".
    static std::string name() {
        std::string out = "one of";
        const size_t count = std::size(EnumNames<E>::values);
        for (size_t i = 0; i < count; ++i)
            out += std::string(i == 0           ? " "
                               : i + 1 == count ? " or "
                                                : ", ") +
                   quoteJson(EnumNames<E>::values[i].second);
        return out;
    }
    static bool fromText(E& out, const std::string& text) {
        for (auto& [v, n] : EnumNames<E>::values)
            if (text == n) return out = v, true;
        return false;
    }
    static void read(E& out, const nlohmann::json& j, LoadContext&) {
        if (!jsonIsText(j) || !fromText(out, jsonText(j))) throwWrongType(name().c_str(), j);
    }
    static Value toValue(E value) { return Value(std::string(enumName(value))); }
    static bool fromValue(E& out, const Value& v) { return v.is<std::string>() && fromText(out, v.as<std::string>()); }
};

}  // namespace sl
