/*
 * Puts each shape that MeshBuilder::build() can be asked for here through the same checks of
 * counts, normals, winding and bounds, and adds one plain test with exact values for plane and
 * box. The expected counts are worked out from the builder's own constants, so they follow when
 * the roundness changes.
 */
#include <gtest/gtest.h>

#include "render/MeshBuilder.h"

namespace sl {
namespace {

struct ShapeCase {
    MeshShape shape;
    size_t vertices;
    size_t triangles;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Failures then show the shape's name instead of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << enumName(c.shape); }

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

constexpr int n = MeshBuilder::roundSegments, rings = MeshBuilder::sphereRings;

// The box has 6 faces of 4 vertices, as corners cannot share normals. A sphere row has n + 1
// vertices, and each pole saves n triangles: 8 segments and 4 rings would give 5 * 9 = 45 vertices
// and 2 * 8 * 3 = 48 triangles.
INSTANTIATE_TEST_SUITE_P(All, MeshShapes,
                         ::testing::Values(ShapeCase{MeshShape::Box, 24, 12}, ShapeCase{MeshShape::Plane, 4, 2},
                                           ShapeCase{MeshShape::Cylinder, 2 * (n + 1) + 2 * (n + 1), 4 * n},
                                           ShapeCase{MeshShape::Sphere, (rings + 1) * (n + 1), 2 * n * (rings - 1)}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(enumName(info.param.shape)); });

TEST_P(MeshShapes, CountsMatchTheShape) {
    const MeshData m = MeshBuilder::build(GetParam().shape, {2, 3, 4});
    EXPECT_EQ(m.vertices.size(), GetParam().vertices);
    EXPECT_EQ(m.triangleCount(), GetParam().triangles);
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
}

// Outward normals of unit length, triangles facing the way their normals do, and
// every vertex inside the stated size.
TEST_P(MeshShapes, NormalsPointOutAndTrianglesFaceThem) {
    const Vec3 size{2, 3, 4};
    const MeshData m = MeshBuilder::build(GetParam().shape, size);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // The plane is left out because it passes through the origin: its normal is at right
        // angles to every position, so the product is 0.
        if (GetParam().shape != MeshShape::Plane) {
            EXPECT_GT(glm::dot(v.normal, v.position), 0) << "inward normal";
        }
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v.position), size * 0.5f + 1e-4f)));
    }
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const MeshVertex &a = m.vertices[m.indices[3 * t]], &b = m.vertices[m.indices[3 * t + 1]],
                         &c = m.vertices[m.indices[3 * t + 2]];
        // The cross product points to the side from which the corners run counterclockwise, and
        // its length is twice the area, so 0 means a collapsed triangle.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << t;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t << " winds inwards";
    }
}

// Parts flat in one or more directions, or too small to see (model files and scenes
// allow any size from 0): every normal is still a direction, never NaN.
TEST_P(MeshShapes, NormalsStayUnitWhereTheShapeIsFlatOrOfNoSize) {
    // Squaring 1e-30 gives 1e-60, which a float rounds to 0, so a normal divided by a length found
    // that way would be NaN. ASSERT_NEAR fails on NaN as well.
    const Vec3 sizes[] = {{0, 0, 0}, {0, 2, 2}, {2, 0, 2}, {2, 2, 0}, {0, 2, 0}, {1e-30f, 2, 0}, {1e-20f, 1e-20f, 1e-20f},
                          {1e-30f, 1e5f, 1e5f}, {1e5f, 1e5f, 1e5f}};
    for (const Vec3& size : sizes) {
        const MeshData m = MeshBuilder::build(GetParam().shape, size);
        for (const MeshVertex& v : m.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << "size " << size.x << " " << size.y << " " << size.z;
            ASSERT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v.position), size * 0.5f + 1e-4f)));
        }
    }
}

TEST(MeshBuilder, PlaneFacesUpAndBoxSpansItsSize) {
    for (const MeshVertex& v : MeshBuilder::plane({4, 0, 2}).vertices) {
        EXPECT_EQ(v.normal, Vec3(0, 1, 0));
        EXPECT_EQ(v.position.y, 0);
    }
    // Starts with the bounds inside out, so the first vertex replaces both. The exact result shows
    // that the box fills its size, where the tests above only show that it stays within it.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : MeshBuilder::box({2, 4, 6}).vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_EQ(lo, Vec3(-1, -2, -3));
    EXPECT_EQ(hi, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace sl
