// The road strip as a drawn mesh: its layout along a bent and banked path, and faulty
// strip data caught at creation with the object's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderScene.h"
#include "core/DebugLog.h"
#include "render/MeshBuilder.h"
#include "render/MeshRenderer.h"
#include "render/SceneView.h"

namespace sl::test {
namespace {

// The stride between path points in a strip's vertex array, which the layout tests here use to
// check mesh data directly: point i starts at i * ring, with the top left vertex first, the top
// right at +1 and the right underside at +4. The two end faces of a slab follow after the last
// ring.
constexpr int ring = StripGeometry::ringSize;

// A quarter circle of radius 20 turning right (towards +x), sampled every 15 degrees.
std::vector<Vec3> quarterTurn(float climb = 0) {
    std::vector<Vec3> path;
    for (int k = 0; k <= 6; ++k) {
        const float a = glm::radians(15.0f * float(k));
        path.push_back({20 - 20 * std::cos(a), climb * float(k), 20 * std::sin(a)});
    }
    return path;
}

struct StripCase {
    const char* name;
    StripInput input;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripLayout : public ::testing::TestWithParam<StripCase> {};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores. The straight path has segments of 10 and 20, so a v coordinate that counted points
// instead of distance would show.
INSTANTIATE_TEST_SUITE_P(
    Strips, StripLayout,
    ::testing::Values(StripCase{"straight", {{{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, 12, {}, 0.5f}},
                      StripCase{"bent", {quarterTurn(), 10, {}, 0.5f}},
                      StripCase{"bentAndBanked", {quarterTurn(), 10, {0, 5, 10, 15, 10, 5, 0}, 0.5f}},
                      StripCase{"climbingAndBanked", {quarterTurn(0.8f), 8, {-10, -10, -10, -10, -10, -10, -10}, 1}},
                      StripCase{"paperThin", {quarterTurn(), 6, {}, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Between two rings a slab has four sides of two triangles each, while a paper-thin strip has just
// its top. The two end faces add 8 vertices and 4 triangles. Seven points thus give 6 * 8 + 4 = 52
// triangles as a slab and 6 * 2 = 12 without thickness; the number of vertices per ring is the
// same in both.
TEST_P(StripLayout, EachPointGetsARingAndTheSlabIsClosed) {
    const StripInput& in = GetParam().input;
    const MeshData m = MeshBuilder::strip(in);
    const size_t n = in.path.size();
    const bool slab = in.thickness > 0;
    EXPECT_EQ(m.vertices.size(), n * ring + (slab ? 8 : 0));
    EXPECT_EQ(m.triangleCount(), (n - 1) * (slab ? 8 : 2) + (slab ? 4 : 0));
}

TEST_P(StripLayout, TheTopCrossesEachPointAtItsWidthAndBank) {
    const StripInput& in = GetParam().input;
    const MeshData m = MeshBuilder::strip(in);
    float travelled = 0;
    for (size_t i = 0; i < in.path.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const MeshVertex& left = m.vertices[i * ring];
        const MeshVertex& right = m.vertices[i * ring + 1];
        const Vec3 across = right.position - left.position;
        EXPECT_NEAR(glm::length(across), in.width, 1e-4f);
        EXPECT_NEAR(glm::distance((left.position + right.position) * 0.5f, in.path[i]), 0, 1e-4f);
        // Level sideways without bank; a positive bank lifts the left edge by width * sin(bank),
        // a little less where the road climbs and the roll axis tips with it.
        const float bank = in.bank.empty() ? 0 : in.bank[i];
        // The direction at a point runs from its previous to its next neighbour; at the ends the
        // point itself stands in for the missing one.
        const Vec3 along = glm::normalize(in.path[std::min(i + 1, in.path.size() - 1)] - in.path[i == 0 ? 0 : i - 1]);
        // The horizontal share of the unit direction. In climbingAndBanked an inner point rises
        // 1.6 over a chord of about 10.35, so level is about 0.988, and 8 * sin(-10°) * 0.988 puts
        // the left edge about 1.37 below the right.
        const float level = std::sqrt(1 - along.y * along.y);
        EXPECT_NEAR(left.position.y - right.position.y, in.width * std::sin(glm::radians(bank)) * level, 1e-3f);
        EXPECT_NEAR(glm::dot(left.normal, glm::normalize(across)), 0, 1e-4f);
        EXPECT_NEAR(glm::length(left.normal), 1, 1e-4f);
        EXPECT_GT(left.normal.y, 0.5f) << "the top faces up";
        EXPECT_EQ(left.normal, right.normal);
        // The texture runs along the road: u across, v by distance in widths.
        if (i > 0) travelled += glm::distance(in.path[i], in.path[i - 1]);
        // On the straight case, 12 wide, v reads 0, then 10 / 12 = 0.83, then 30 / 12 = 2.5.
        EXPECT_NEAR(left.uv.y, travelled / in.width, 1e-4f);
        EXPECT_EQ(left.uv.x, 0);
        EXPECT_EQ(right.uv.x, 1);
        if (in.thickness > 0) {
            const MeshVertex& underRight = m.vertices[i * ring + 4];
            // Thickness is measured against the top's normal, not straight down, so a banked slab
            // keeps its depth.
            EXPECT_NEAR(glm::distance(underRight.position, right.position - right.normal * in.thickness), 0, 1e-4f);
        }
    }
}

// The cross product of two edges points towards the side from which the corners run
// counterclockwise, so it must agree with the vertex normals. The area is asserted first because a
// collapsed triangle has no direction to compare.
TEST_P(StripLayout, EveryTriangleWindsCounterClockwiseSeenFromOutside) {
    const MeshData m = MeshBuilder::strip(GetParam().input);
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const MeshVertex& a = m.vertices[m.indices[3 * t]];
        const MeshVertex& b = m.vertices[m.indices[3 * t + 1]];
        const MeshVertex& c = m.vertices[m.indices[3 * t + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-6f) << "triangle " << t << " has no area";
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t;
    }
}

// A loop of radius 8 climbing from the origin along +z, up and over, drifting right as it
// goes: no sideways direction can come from the path, so the strip is given one.
StripInput loopRoad() {
    StripInput in;
    in.width = 10;
    in.across = {1, 0, 0};
    for (int k = 0; k <= 72; ++k) {
        const float a = glm::radians(5.0f * float(k));
        in.path.push_back({0.2f * float(k), 8 - 8 * std::cos(a), 8 * std::sin(a)});
    }
    return in;
}

TEST(StripMesh, ALoopGivenItsAcrossDirectionFacesItsCentreAllTheWayRound) {
    const StripInput in = loopRoad();
    ASSERT_EQ(StripGeometry::problem(in), "");
    const MeshData m = MeshBuilder::strip(in);
    // The 8 extra vertices are the end faces, so this also relies on the default thickness being
    // above 0: loopRoad sets none.
    ASSERT_EQ(m.vertices.size(), in.path.size() * ring + 8);
    for (size_t i = 0; i < in.path.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const MeshVertex &left = m.vertices[i * ring], &right = m.vertices[i * ring + 1];
        const Vec3 centre{in.path[i].x, 8, 0};
        EXPECT_GT(glm::dot(left.normal, glm::normalize(centre - in.path[i])), 0.99f) << "the deck faces the loop's middle";
        // Across, left to right, squared up to the path where the loop drifts sideways.
        const Vec3 span = glm::normalize(right.position - left.position);
        const Vec3 along = glm::normalize(in.path[std::min(i + 1, in.path.size() - 1)] - in.path[i == 0 ? 0 : i - 1]);
        // Not 1, because squaring up to the drifting path turns the span by about 16 degrees: 0.4
        // sideways for a chord of 1.39 between neighbours, and cos 16° is about 0.961.
        EXPECT_GT(glm::dot(span, in.across), 0.95f);
        EXPECT_NEAR(glm::dot(span, along), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(left.position, right.position), in.width, 1e-3f);
    }
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const MeshVertex &a = m.vertices[m.indices[3 * t]], &b = m.vertices[m.indices[3 * t + 1]],
                         &c = m.vertices[m.indices[3 * t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal), 0)
            << "triangle " << t << " winds outward";
    }
    // Without the across direction a loop in one upright plane has no sideways at its steep points.
    StripInput unguided = in;
    unguided.across = {};
    // Flattening the drift leaves the path exactly vertical a quarter of the way round, at point
    // 18, where its neighbours share the same z.
    for (Vec3& p : unguided.path) p.x = 0;
    EXPECT_NE(StripGeometry::problem(unguided).find("straight up or down"), std::string::npos);
}

TEST(StripMesh, AFaultyStripIsLoggedWithItsPathAndDrawsNothing) {
    auto engine = openRedBox(true);
    std::vector<std::string> errors;
    // The listener writes into the local errors vector, which is why it is disconnected at the end
    // of the test.
    sl::Connection hook = DebugLog::lines().connect([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    struct Case {
        StripInput input;
        const char* fault;
    };
    // Each row breaks one rule and leaves the rest of the strip valid, so the one expected message
    // can be matched to its cause. The last two rows also set the across direction: a path along
    // (10, 1, 0) is within 6 degrees of (1, 0, 0).
    const Case cases[] = {
        {{{{0, 0, 0}}, 12, {}, 0.5f}, "at least two path points, it has 1"},
        {{{}, 12, {}, 0.5f}, "at least two path points, it has 0"},
        {{{{0, 0, 0}, {0, 0, 10}}, 0, {}, 0.5f}, "width must be above 0"},
        {{{{0, 0, 0}, {0, 0, 10}}, -3, {}, 0.5f}, "width must be above 0"},
        {{{{0, 0, 0}, {0, 0, 10}}, 12, {5}, 0.5f}, "bank holds 1 angles for 2 path points"},
        {{{{0, 0, 0}, {0, 0, 0}, {0, 0, 10}}, 12, {}, 0.5f}, "path points 0 and 1 coincide"},
        {{{{0, 0, 0}, {0, 10, 0}}, 12, {}, 0.5f}, "straight up or down"},
        {{{{0, 0, 0}, {10, 1, 0}}, 12, {}, 0.5f, {1, 0, 0}}, "runs (almost) along its across direction"},
        {{{{0, 0, 0}, {0, 0, 10}}, 12, {}, 0.5f, {NAN, 0, 0}}, "across direction must be finite"},
    };
    // The scene's batch count without any strip; a faulty one must leave it unchanged.
    const size_t before = SceneView::build(*engine, 1.5f).batches.size();
    for (const Case& c : cases) {
        errors.clear();
        auto object = std::make_unique<GameObject>("Road");
        object->addComponent<MeshRenderer>()->setStrip(c.input);
        GameObject* road = engine->activeScene().addRoot(std::move(object));
        engine->runFrame(engine->frameSeconds());
        // Asserted rather than expected, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.fault;
        EXPECT_NE(errors[0].find("MeshRenderer on /Road"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_EQ(road->getComponent<MeshRenderer>()->ownMesh(), nullptr);
        EXPECT_EQ(SceneView::build(*engine, 1.5f).batches.size(), before) << c.fault;
        // Checked after ownMesh() and another view build, both of which had the chance to report
        // the fault again.
        EXPECT_EQ(errors.size(), 1u) << "logged once, not every frame";
        World::destroy(*road);
        engine->runFrame(engine->frameSeconds());
    }
    hook.disconnect();
}

// Both objects get identical strip data, so a batch shared between equal strips would show up here
// as one batch with two instances.
TEST(StripMesh, EachStripIsItsOwnBatchBuiltOnce) {
    auto engine = openRedBox(true);
    const StripInput road{{{-3, 0, 2}, {0, 0, 4}, {3, 0, 6}}, 4, {}, 0.5f};
    std::vector<MeshRenderer*> strips;
    for (int i = 0; i < 2; ++i) {
        auto object = std::make_unique<GameObject>("Strip");
        // The raw pointer stays good after the object is moved into the scene: the move hands over
        // ownership and leaves the object where it is.
        strips.push_back(object->addComponent<MeshRenderer>());
        strips.back()->setStrip(road);
        engine->activeScene().addRoot(std::move(object));
    }
    engine->runFrame(engine->frameSeconds());
    const auto first = strips[0]->ownMesh();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(strips[0]->ownMesh(), first) << "cached, not built again";
    const SceneView v = SceneView::build(*engine, 16.0f / 9);
    size_t stripBatches = 0;
    for (const auto& [key, list] : v.batches)
        if (key.shape == MeshShape::Strip) {
            ++stripBatches;
            EXPECT_EQ(list.size(), 1u);
            EXPECT_EQ(key.tiling, 0) << "a strip keeps its own texture coordinates";
        }
    EXPECT_EQ(stripBatches, 2u);
    Vec3 lo, hi;
    strips[0]->worldBounds(lo, hi);
    // The path heads along (3, 0, 2) / √13, so its left is (-2, 0, 3) / √13. Half the width of 4
    // along that moves x by -4 / √13, about -1.11, from -3 to -4.11. Without bank the top stays at
    // the path's height 0, and the thickness puts the underside at -0.5.
    EXPECT_NEAR(lo.x, -3 - 2 * 2 / std::sqrt(13.0f), 1e-4f) << "the left edge at the first point";
    EXPECT_NEAR(hi.y, 0, 1e-4f);
    EXPECT_NEAR(lo.y, -0.5f, 1e-4f);
}

}  // namespace
}  // namespace sl::test
