// The road strip as a collision shape: rays and bodies meet it where it is drawn.
#include "PhysicsFixture.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"

#include <cmath>

namespace sl::test {

namespace {
using StripColliderTest = PhysicsFixture;

// A right-hand quarter circle of radius 30 climbing 1 unit per 15 degrees, banked 10
// degrees in the middle, sampled every 5 degrees.
StripInput curvedRoad() {
    // The path starts at the origin heading along +z and bends towards +x; at k = 18 the angle is
    // 90 degrees and the point is (30, 6, 30).
    StripInput in;
    in.width = 10;
    for (int k = 0; k <= 18; ++k) {
        const float a = glm::radians(5.0f * float(k));
        in.path.push_back({30 - 30 * std::cos(a), float(k) / 3, 30 * std::sin(a)});
        // One bank angle goes with each path point. Only the two end points are flat, so the strip
        // twists from 0 to 10 degrees within its first and last segments.
        in.bank.push_back(k == 0 || k == 18 ? 0.0f : 10.0f);
    }
    return in;
}
}  // namespace

TEST_F(StripColliderTest, ARayDownOntoACurvedBankedStripHitsItsSurface) {
    const StripInput road = curvedRoad();
    const Vec3 origin{5, 2, -4};
    GameObject& strip = spawn("Road", origin, [&](GameObject& g) { g.addComponent<MeshCollider>()->setStrip(road); });
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    struct Case {
        int point;       // on this path point
        float sideways;  // this far right of it, along the road's cross-section
    };
    // Offsets stay inside the half width of 5. Points 1 and 17 border the twisting end segments,
    // while 6, 9 and 12 lie where the bank is constant.
    for (const Case c : {Case{1, 0}, Case{6, 0}, Case{9, 3}, Case{9, -4}, Case{12, 2.5f}, Case{17, 0}}) {
        SCOPED_TRACE("point " + std::to_string(c.point) + ", " + std::to_string(c.sideways) + " right");
        const Vec3 p = road.path[size_t(c.point)];
        const float a = glm::radians(5.0f * float(c.point));
        // It points at the centre of the curve, (30, 0, 0) in the path's own plane: +x at the
        // start, -z after 90 degrees.
        const Vec3 right{std::cos(a), 0, -std::sin(a)};  // the flat sideways of the quarter circle
        const float bank = glm::radians(road.bank[size_t(c.point)]);
        // A positive bank lowers the right side; the path climbs a little along the way.
        const Vec3 expected = origin + p + right * (c.sideways * std::cos(bank)) - Vec3(0, c.sideways * std::sin(bank), 0);
        // The ray is vertical through the expected point, so x and z are given and only the height
        // needs comparing. For 3 to the right at 10 degrees, that point is about 2.95 out and 0.52
        // down.
        const auto hit = world.raycast(expected + Vec3(0, 20, 0), expected - Vec3(0, 20, 0));
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, expected.y, 0.03f);
        EXPECT_EQ(hit->collider, strip.getComponent<MeshCollider>());
        EXPECT_GT(hit->normal.y, 0.8f) << "faces up: banked 10 degrees, twisted where the bank eases out";
    }
    // Beyond its edge, nothing.
    EXPECT_FALSE(world.raycast(origin + road.path[9] + Vec3(0, 20, 0) + Vec3(0, 0, 0) + Vec3(8, 0, -8),
                               origin + road.path[9] + Vec3(8, -20, -8)).has_value());
}

TEST_F(StripColliderTest, ALoopsDeckIsSolidOverheadAndFacesDownAtItsTop) {
    StripInput loop;
    loop.width = 10;
    // The loop turns about the x axis, so its sideways direction stays the same even where the
    // deck is upside down.
    loop.across = {1, 0, 0};
    for (int k = 0; k <= 72; ++k) {
        const float a = glm::radians(5.0f * float(k));
        // At k = 36 this gives the top, (7.2, 16, 0); at k = 18 the climbing face, (3.6, 8, 8).
        // The drift in x totals 14.4, more than the width of 10, so the end lies clear of the
        // start.
        loop.path.push_back({0.2f * float(k), 8 - 8 * std::cos(a), 8 * std::sin(a)});
    }
    spawn("Loop", {}, [&](GameObject& g) { g.addComponent<MeshCollider>()->setStrip(loop); });
    EXPECT_TRUE(errors.empty()) << errors.front();
    // From the middle of the loop outwards: up to the top, and forward to the climbing face.
    const auto top = world.raycast({7.2f, 8, 0}, {7.2f, 30, 0});
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->point.y, 16, 0.05f);
    // The deck's surface faces the middle of the loop, so a ray from inside meets a normal
    // pointing back at it: down here, and towards -z at the climbing face.
    EXPECT_LT(top->normal.y, -0.99f);
    const auto face = world.raycast({3.6f, 8, 0}, {3.6f, 8, 30});
    ASSERT_TRUE(face.has_value());
    EXPECT_NEAR(face->point.z, 8, 0.05f);
    EXPECT_LT(face->normal.z, -0.99f);
}

TEST_F(StripColliderTest, ABoxDroppedOnTheStripComesToRestOnIt) {
    spawn("Road", {0, 2, 0}, [&](GameObject& g) {
        g.addComponent<MeshCollider>()->setStrip({{{0, 0, -10}, {0, 0, 0}, {0, 0, 10}}, 8, {}, 0.5f});
    });
    GameObject& crate = spawn("Crate", {1, 6, 1}, [](GameObject& g) {
        g.addComponent<Rigidbody>();
        g.addComponent<BoxCollider>();
    });
    step(180);
    // The strip's surface lies at y = 2 and the crate's centre rests half a unit above it. Falling
    // through would leave it far lower after 180 frames.
    EXPECT_NEAR(crate.position().y, 2.5f, 0.05f) << "on the top, not through it";
}

TEST_F(StripColliderTest, FaultyStripDataIsLoggedWithThePathAndLeavesNoShape) {
    struct Case {
        StripInput input;
        const char* fault;
    };
    const Case cases[] = {
        {{{{0, 0, 0}}, 10, {}, 0.5f}, "at least two path points, it has 1"},
        {{{}, 10, {}, 0.5f}, "at least two path points, it has 0"},
        {{{{0, 0, -5}, {0, 0, 5}}, 0, {}, 0.5f}, "width must be above 0"},
        {{{{0, 0, -5}, {0, 0, 5}}, -1, {}, 0.5f}, "width must be above 0"},
        {{{{0, 0, -5}, {0, 0, 5}}, 10, {1, 2, 3}, 0.5f}, "bank holds 3 angles for 2 path points"},
    };
    for (const Case& c : cases) {
        // Emptied for every case, so the count of 1 below means this input logged exactly one
        // error, not one left from an earlier case.
        errors.clear();
        GameObject& road = spawn("Road", {0, 0, 0}, [&](GameObject& g) { g.addComponent<MeshCollider>()->setStrip(c.input); });
        ASSERT_EQ(errors.size(), 1u) << c.fault;
        EXPECT_NE(errors[0].find("MeshCollider on /Road"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        // Runs a frame before the ray, so a shape that only appeared during a step would be caught
        // as well.
        step();
        EXPECT_FALSE(world.raycast({0, 1, 0}, {0, -1, 0}).has_value());
        // Every case spawns a root called Road at the same place; switching this one off keeps it
        // from being live beside the next.
        road.setActive(false);
    }
}

TEST_F(StripColliderTest, AStripFromSceneDataTakesTheSameInputAsItsRenderer) {
    open("Strip");
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Cast at z = 15, where the ramp has reached half its height.
    const auto hit = world.raycast({0, 10, 15}, {0, -10, 15});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f) << "halfway up a ramp from 0 to 3";
}

}  // namespace sl::test
