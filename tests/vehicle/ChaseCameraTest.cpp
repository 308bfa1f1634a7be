// The chase camera: its offset behind and above the car, and switching it off.
#include <cmath>

#include "VehicleFixture.h"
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

}  // namespace sl::test
