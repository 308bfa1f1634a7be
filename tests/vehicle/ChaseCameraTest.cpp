// The chase camera: its offset behind and above the car, walls and roofs between it and
// the car, and switching it off.
#include <cmath>

#include "VehicleFixture.h"
#include "physics/BoxCollider.h"
#include "vehicle/ChaseCamera.h"

namespace sl::test {

namespace {

class ChaseCameraTest : public VehicleFixture {
protected:
    void SetUp() override {
        open("Track");
        seconds(1);
    }
    GameObject& cam() { return object("/MainCam"); }
    ChaseCamera& chase() { return *cam().getComponent<ChaseCamera>(); }
    // Behind the car along its heading, and above it.
    float behind() { return dot(carObject().position() - cam().position(), carObject().forward()); }
    float above() { return cam().position().y - carObject().position().y; }
};

}  // namespace

TEST_F(ChaseCameraTest, SitsBehindAndAboveTheCarLookingAtIt) {
    EXPECT_NEAR(behind(), 6, 0.05);
    EXPECT_NEAR(above(), 3, 0.05);
    EXPECT_NEAR(cam().position().x, carObject().position().x, 0.05);
    EXPECT_GT(dot(cam().forward(), carObject().forward()), 0.8f);  // looks the car's way
    EXPECT_LT(cam().forward().y, 0);                                // and down at it
}

TEST_F(ChaseCameraTest, KeepsItsOffsetWhileTheCarDrivesAndTurns) {
    drive(1, 0, 0);
    seconds(4);
    EXPECT_NEAR(behind(), 6, 0.05);  // no trailing at speed
    drive(0, 0.5f, 1);
    seconds(4);
    EXPECT_NEAR(behind(), 6, 0.2);
    EXPECT_NEAR(above(), 3, 0.2);
}

TEST_F(ChaseCameraTest, NewDistanceAndHeightAreReachedByFollowing) {
    chase().setDistance(6);
    chase().setHeight(1);
    seconds(2);
    EXPECT_NEAR(behind(), 6, 0.05);
    EXPECT_NEAR(above(), 1, 0.05);
}

TEST_F(ChaseCameraTest, SwitchedOffItStopsFollowing) {
    chase().setEnabled(false);
    const Vec3 at = cam().position(), euler = cam().eulerAngles();
    drive(1, 0, 0);
    seconds(3);
    EXPECT_GT(carObject().position().z, 15);
    EXPECT_EQ(cam().position(), at);
    EXPECT_EQ(cam().eulerAngles(), euler);
}

// A shake throws the view off its place by up to its reach and dies away in its time;
// a weaker one does not cut a stronger one short.
TEST_F(ChaseCameraTest, AShakeJoltsTheViewAndDiesAway) {
    const Vec3 rest = cam().position();
    chase().shake(1);
    float furthest = 0;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        furthest = std::max(furthest, glm::distance(cam().position(), rest));
        chase().shake(0.2f);
    }
    EXPECT_GT(furthest, 0.1f);
    EXPECT_LE(furthest, 0.3f * std::sqrt(2.0f) + 1e-4f) << "sideways and up, each within the reach";
    EXPECT_GT(chase().shaking(), 0.1f) << "the strong shake is still under way";
    seconds(0.5);
    EXPECT_EQ(chase().shaking(), 0);
    EXPECT_NEAR(glm::distance(cam().position(), rest), 0, 0.01) << "back on its place";
}

// A slab across the road behind the car (a tunnel's roof, a wall) would hide the car:
// the camera comes in front of it, on the line to the car, and goes back once it is gone.
TEST_F(ChaseCameraTest, ComesInFrontOfAWallBetweenItAndTheCar) {
    auto slab = std::make_unique<GameObject>("Slab");
    slab->setPosition(carObject().position() - carObject().forward() * 4.0f + Vec3(0, 1.5f, 0));
    slab->setActive(false);
    GameObject& wall = *engine.activeScene().addRoot(std::move(slab));
    wall.addComponent<BoxCollider>()->setSize({20, 20, 0.4f});
    wall.setActive(true);
    seconds(0.5);
    EXPECT_LT(behind(), 4 - 0.2 + 0.05) << "in front of the slab's near face";
    EXPECT_GT(behind(), 2.5);
    EXPECT_GT(dot(cam().forward(), carObject().forward()), 0.8f) << "still looking at the car";
    wall.setActive(false);
    seconds(0.5);
    EXPECT_NEAR(behind(), 6, 0.05);
}

}  // namespace sl::test

namespace sl::test {

// Round a loop the car is held on a deck that turns over: the camera turns with it,
// behind it along the deck and above it along its own up, and turns back to the world's
// up once the car is let go.
TEST_F(ChaseCameraTest, OnADeckThatTurnsOverItTurnsWithTheCarAndBack) {
    carObject().setEulerAngles({180, 0, 0});  // on its roof, as at a loop's top
    for (int i = 0; i < 90; ++i) {
        car().heldOnTheRoad();
        frames(1);
    }
    const Vec3 up = carObject().up();
    EXPECT_GT(dot(cam().up(), up), 0.9f) << "upside down with the car (looking down at it a little)";
    EXPECT_NEAR(behind(), 6, 0.3);
    EXPECT_NEAR(dot(cam().position() - carObject().position(), up), 3, 0.3) << "above the car along its up";
    seconds(2);
    EXPECT_GT(cam().up().y, 0.9f) << "the world's up again";
    EXPECT_NEAR(above(), 3, 0.3);
}

}  // namespace sl::test
