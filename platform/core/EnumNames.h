#pragma once
// Scene data names the values of an enum by text. A layer lists the names once, beside
// the enum:
//
//   template <> struct sl::EnumNames<Ease> {
//       static constexpr std::pair<Ease, const char*> values[] = {{Ease::Linear, "linear"}, ...};
//   };
//
// and fields of that enum read, show and take those names (EnumCodec.h, which the
// class builder brings to every reflect()).
#include <type_traits>
#include <utility>

namespace sl {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

template <NamedEnum E>
const char* enumName(E value) {
    for (auto& [v, n] : EnumNames<E>::values)
        if (v == value) return n;
    return "?";
}

}  // namespace sl
