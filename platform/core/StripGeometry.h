#pragma once
// A road strip: a band `width` wide laid along a path of points, rolled at each point
// by its bank angle, with a slab `thickness` deep under it so it reads as solid from
// the side and from below. The top surface runs through the path points. Drawing and
// collision both take their triangles from here, so what is seen is what is driven on.
//
// Bank is in degrees about the direction of travel (about `across` too, when set); a positive bank raises the left
// edge, leaning the road into a right-hand turn (+x is right of +z, +y is up).
// Texture coordinates: u runs 0 to 1 across the top, v grows by 1 every `width` units
// of length, so a square texture repeats along the road without stretching.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Math.h"

namespace sl {

struct StripInput {
    std::vector<Vec3> path;
    float width = 0;
    std::vector<float> bank;  // empty, or one angle per path point
    float thickness = 0.5f;
    // When set, the road's right everywhere (squared up to the path): a path that climbs
    // straight up and over, as a loop does, has no right of its own. Zero: from the path.
    Vec3 across{0};
};

struct StripVertex {
    Vec3 position;
    Vec3 normal;
    glm::vec2 uv;
};

struct StripMesh {
    std::vector<StripVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
};

class StripGeometry {
public:
    // Vertices per path point: top left and right, right side, bottom, left side (two each).
    static constexpr int ringSize = 8;

    // What is wrong with the input, or empty when it makes a strip.
    static std::string problem(const StripInput& in);
    // The strip; empty when problem() names a fault.
    static StripMesh build(const StripInput& in);
};

}  // namespace sl
