#pragma once
// Enumerations that scene data writes as names ("horizontal", "middle-center"):
// a table of names per enumeration serves reading, showing and the error message.
#include <span>
#include <string>
#include <utility>

#include "core/TypeCodec.h"

namespace sl {

template <class E>
using EnumNames = std::span<const std::pair<E, const char*>>;

template <class E>
const char* enumName(E value, EnumNames<E> names) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    return "?";
}

// "expected <what> "a", "b" or "c", got ..." when the name is not in the table.
template <class E>
void readEnum(E& out, const nlohmann::json& j, EnumNames<E> names, const char* what) {
    if (j.is_string())
        for (const auto& [v, name] : names)
            if (j.get<std::string>() == name) {
                out = v;
                return;
            }
    std::string expected = what;
    for (size_t i = 0; i < names.size(); ++i)
        expected += std::string(i == 0 ? " " : i + 1 == names.size() ? " or " : ", ") + quoteJson(names[i].second);
    throwWrongType(expected.c_str(), j);
}

}  // namespace sl
