#pragma once
// The shapes a MeshRenderer builds from data, by their scene names.
#include <utility>

#include "core/EnumNames.h"

namespace sl {

enum class MeshShape { Box, Cylinder, Sphere, Plane, Strip };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::pair<MeshShape, const char*> values[] = {
        {MeshShape::Box, "box"}, {MeshShape::Cylinder, "cylinder"}, {MeshShape::Sphere, "sphere"}, {MeshShape::Plane, "plane"},
        {MeshShape::Strip, "strip"}};
};

}  // namespace sl
