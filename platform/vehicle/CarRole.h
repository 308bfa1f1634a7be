#pragma once
// What a car is in its scene, set by the scene data: it decides, when the car starts,
// who drives it and what binds to it.
#include <utility>

#include "core/EnumNames.h"

namespace sl {

enum class CarRole {
    Driven,   // the driver's inputs move it
    Display,  // shown, not driven: only setInputs() moves it
    Player,   // driven, and the on-screen driving controls bind to it
};

template <>
struct EnumNames<CarRole> {
    static constexpr std::pair<CarRole, const char*> values[] = {
        {CarRole::Driven, "driven"}, {CarRole::Display, "display"}, {CarRole::Player, "player"}};
};

}  // namespace sl
