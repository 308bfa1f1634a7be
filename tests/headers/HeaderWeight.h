#pragma once
// What the header checks ask after each header they include: whether it brought in the
// scene graph, which a forward declaration of GameObject is enough to name. (Whether it
// brought in the JSON library is asked by its include guard, in the checks themselves:
// nlohmann/json_fwd.hpp is enough to name a value.)
#include <type_traits>

namespace sl {
class GameObject;
}

namespace sl::header_weight {

// Whether T is complete here. N keeps each question apart: an answer, once given, stays.
template <class T, int N, class = void>
struct Complete : std::false_type {};
template <class T, int N>
struct Complete<T, N, std::void_t<decltype(sizeof(T))>> : std::true_type {};

}  // namespace sl::header_weight

#define SL_NO_SCENE_GRAPH(header)                                                   \
    static_assert(!::sl::header_weight::Complete<::sl::GameObject, __LINE__>::value, \
                  header " brings in the scene graph (core/GameObject.h)")
