// Collision shapes: each kind rests where its size says, the object's scale counts,
// and faulty mesh data is reported without a crash.
#include "PhysicsFixture.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"

namespace sl::test {

namespace {
using ShapeTest = PhysicsFixture;
}

TEST_F(ShapeTest, EachShapeRestsOnAMeshFloorAtItsOwnHeight) {
    open("Shapes");
    // Four seconds at 60 frames each, for all three bodies to drop and settle before their heights
    // are read.
    step(240);
    struct Case {
        const char* path;
        float restingY;
    };
    for (const Case& c : {Case{"/Ball", 0.5f}, Case{"/Pill", 0.8f}, Case{"/Big", 1.0f}}) {
        SCOPED_TRACE(c.path);
        EXPECT_NEAR(object(c.path).position().y, c.restingY, 0.03f);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShapeTest, FaultyMeshIsReportedAndLeftWithoutAShape) {
    struct Case {
        std::vector<int> triangles;
        const char* fault;
    };
    // The first list has two indices and so no whole triangle. The second has the right length,
    // but its last index is 7 while the mesh has only vertices 0 to 2.
    for (const Case& c : {Case{{0, 1}, "not a multiple of three"}, Case{{0, 1, 7}, "triangles[2] = 7"}}) {
        errors.clear();
        GameObject& floor = spawn("Floor", {0, 0, 0}, [&](GameObject& g) {
            g.addComponent<MeshCollider>()->setMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, c.triangles);
        });
        // Exactly one line, so the fault is not reported again when the object goes live after
        // setMesh().
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("/Floor"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        step();
        // This ray goes through the middle of where the triangle would be, so a hit would mean a
        // shape was made after all.
        EXPECT_FALSE(world.raycast({0, 1, 0}, {0, -1, 0}).has_value());
        floor.setActive(false);
    }
}

TEST_F(ShapeTest, MeshFilledInLaterTakesEffect) {
    GameObject& floor = spawn("Floor", {0, 0, 0}, [](GameObject& g) { g.addComponent<MeshCollider>(); });
    EXPECT_FALSE(world.raycast({0, 1, 0}, {0, -1, 0}).has_value());
    // The order 0, 2, 1 makes the triangle face up, towards the ray. No step is run before the
    // next raycast, so the new shape must count at once.
    floor.getComponent<MeshCollider>()->setMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 2, 1});
    auto hit = world.raycast({0, 1, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0, 1e-4f);
    EXPECT_EQ(hit->collider, floor.getComponent<MeshCollider>());
}

TEST_F(ShapeTest, RayNamesTheColliderOfABodyWithTwoShapes) {
    GameObject& pair = spawn("Pair", {0, 5, 0}, [](GameObject& g) {
        auto* rb = g.addComponent<Rigidbody>();
        rb->setUseGravity(false);
        g.addComponent<BoxCollider>()->setCenter({-2, 0, 0});
        g.addComponent<SphereCollider>()->setCenter({2, 0, 0});
    });
    // Both shapes belong to one body, so the hit has to be traced back to the right collider. The
    // box is centred at height 5, so its top is at 5.5, which is 4.5 below the ray's start.
    auto left = world.raycast({-2, 10, 0}, {-2, 0, 0});
    auto right = world.raycast({2, 10, 0}, {2, 0, 0});
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->collider, pair.getComponent<BoxCollider>());
    EXPECT_EQ(right->collider, pair.getComponent<SphereCollider>());
    EXPECT_NEAR(left->point.y, 5.5f, 1e-4f);
    EXPECT_NEAR(left->normal.y, 1, 1e-4f);
    EXPECT_NEAR(left->distance, 4.5f, 1e-4f);
}

}  // namespace sl::test
