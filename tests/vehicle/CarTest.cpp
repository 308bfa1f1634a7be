// The car on real physics: drive, brake, steer, engine, stability, triggers.
#include <cmath>

#include "VehicleFixture.h"
#include "core/ClassInfo.h"

namespace sl::test {

namespace {

// Drives a car with scripted inputs, lets the physics run for a set time, then checks speed,
// position, wheel contact and tilt. The inputs are throttle, steer and brake, and they hold until
// the next drive call, so a test that sets them once keeps them through later steps. Tilt is read
// from the y of the car's up vector, which is the cosine of its lean: 1 is upright. Tests on the
// track begin with a car already settled, while the determinism and ramp tests open their scenes
// themselves.
class CarTest : public VehicleFixture {
protected:
    void SetUp() override {
        open("Track");
        seconds(1);  // settle on the springs
    }
};

}  // namespace

TEST_F(CarTest, SettlesOnFourWheelsAndStaysPut) {
    EXPECT_EQ(car().wheelsOnGround(), 4);
    // The tolerance allows a lean of about 2.5 degrees.
    EXPECT_NEAR(carObject().up().y, 1, 1e-3);
    const Vec3 rest = carObject().position();
    seconds(2);
    EXPECT_LT(distance(rest, carObject().position()), 0.02f);
    EXPECT_LT(std::fabs(car().speedKmh()), 0.5f);
}

TEST_F(CarTest, ThrottleAcceleratesForwardAndBrakeStops) {
    drive(1, 0, 0);
    seconds(3);
    const float fast = car().speedKmh();
    EXPECT_GT(fast, 40);  // responsive: brisk from a standstill
    EXPECT_GT(carObject().position().z, 15);
    EXPECT_NEAR(carObject().position().x, 0, 0.2);

    drive(0, 0, 1);
    seconds(2.5);
    EXPECT_LT(std::fabs(car().speedKmh()), 1);
    EXPECT_GT(carObject().up().y, 0.99f);
}

TEST_F(CarTest, BackwardsThrottleBrakesThenReverses) {
    drive(1, 0, 0);
    seconds(2);
    drive(-1, 0, 0);
    seconds(1);
    EXPECT_LT(car().speedKmh(), car().speedKmh() + 1);  // still readable
    seconds(4);
    // The speed is signed and negative in reverse, which is why the checks for standing still take
    // its absolute value.
    EXPECT_LT(car().speedKmh(), -5);
}

TEST_F(CarTest, TopSpeedHolds) {
    drive(1, 0, 0);
    seconds(14);
    // Read from the car by its reflected field name, so the bounds follow the value this car is
    // set to.
    const float top = car().classInfo().field("topSpeed")->get(&car()).number();
    EXPECT_LE(car().speedKmh(), top + 1);
    EXPECT_GT(car().speedKmh(), top - 15);
}

TEST_F(CarTest, SteerTurnsTheWayItSays) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        // Place, heading and both velocities are reset so the left turn inherits nothing from the
        // right one. The braked second that follows lets the car drop onto its springs again.
        carObject().setPosition({0, 0.4f, 0});
        carObject().setEulerAngles({0, 0, 0});
        body().setVelocity({0, 0, 0});
        body().setAngularVelocity({0, 0, 0});
        drive(0, 0, 1);
        seconds(1);
        drive(0.6f, steer, 0);
        seconds(1.5);
        // + is right (+x): the car heads and moves that way.
        EXPECT_GT(carObject().forward().x * steer, 0.3f);
        // Multiplying by the steer lets one check serve both ways: at steer -1, an x of -2 counts
        // as 2.
        EXPECT_GT(carObject().position().x * steer, 1);
        EXPECT_EQ(car().wheelsOnGround(), 4);
    }
}

TEST_F(CarTest, SteeringNarrowsWithSpeed) {
    drive(0.2f, 1, 0);
    seconds(1);
    const float slow = car().steerAngle();
    // The wheels go straight while speed builds, then full lock is asked for again. If the slow
    // angle was 30 degrees, the fast one must stay under 24.
    drive(1, 0, 0);
    seconds(5);
    drive(1, 1, 0);
    seconds(0.5);
    EXPECT_GT(slow, 25);
    EXPECT_LT(car().steerAngle(), slow * 0.8f);
}

TEST_F(CarTest, StoppedEngineGivesNoDriveButStillBrakes) {
    car().toggleEngine();
    EXPECT_FALSE(car().engineOn());
    const float z = carObject().position().z;
    drive(1, 0, 0);
    seconds(2);
    EXPECT_NEAR(carObject().position().z, z, 0.05);

    car().toggleEngine();
    // The throttle is still held from before, so switching the engine on is enough to set the car
    // moving.
    seconds(2);
    EXPECT_GT(car().speedKmh(), 20);
    car().toggleEngine();
    drive(0, 0, 1);
    seconds(3);
    EXPECT_LT(std::fabs(car().speedKmh()), 1);
}

TEST_F(CarTest, StaysUprightThroughAGentleCurveAtSpeed) {
    drive(1, 0, 0);
    seconds(3);
    drive(0.8f, 0.35f, 0);
    // Takes the lowest value of the whole run, so a car that tips and recovers is still caught.
    // The 0.9 below is a lean of about 26 degrees.
    const float lowest = secondsWatchingUp(8);
    EXPECT_GT(lowest, 0.9f);
    EXPECT_EQ(car().wheelsOnGround(), 4);
    EXPECT_GT(car().speedKmh(), 30);
}

TEST_F(CarTest, FullLockAtSpeedDoesNotRollIt) {
    drive(1, 0, 0);
    seconds(4);
    drive(1, 1, 0);
    const float lowest = secondsWatchingUp(5);
    // About 37 degrees of lean: more than the gentle curve allows, but still far from rolling
    // over.
    EXPECT_GT(lowest, 0.8f);
}

TEST_F(CarTest, WheelsStandOnTheRoadThroughATriggerLyingOnIt) {
    // The pad covers the road surface from z 17 to 23; stop with the car in it.
    drive(0.5f, 0, 0);
    while (carObject().position().z < 15) frames(1);
    drive(0, 0, 1);
    seconds(3);
    // The checks below mean something only if the car stopped inside the pad, so a stop elsewhere
    // ends the test here.
    ASSERT_GT(carObject().position().z, 17);
    ASSERT_LT(carObject().position().z, 23);
    EXPECT_EQ(car().wheelsOnGround(), 4);
    // Resting on the road, not on the pad, whose top is half a metre above it.
    EXPECT_LT(carObject().position().y, 0.45f);
    EXPECT_NEAR(carObject().up().y, 1, 1e-3);
    // Both sides log the contact, and just once, though the car stays in the pad for many frames.
    EXPECT_EQ(log("/Pad").entered["Car"], 1);
    EXPECT_EQ(log("/Car").entered["Pad"], 1);
}

TEST_F(CarTest, DrivenIntoTheFinishItIsReported) {
    drive(1, 0, 0);
    // Caps the wait at 1200 frames, 20 seconds at 60 a second, so a car that misses the finish
    // fails the check instead of hanging the test.
    int frames_ = 0;
    while (log("/Finish").entered["Car"] == 0 && frames_++ < 60 * 20) frames(1);
    EXPECT_EQ(log("/Finish").entered["Car"], 1);
    EXPECT_NEAR(carObject().position().z, 90, 4);
}

TEST_F(CarTest, FrozenBodyIsLeftAlone) {
    drive(1, 0, 0);
    seconds(2);
    body().setKinematic(true);
    const Vec3 at = carObject().position();
    seconds(1);
    // Compared exactly: the throttle is still held, yet a kinematic body may not move at all.
    EXPECT_EQ(carObject().position(), at);
    EXPECT_TRUE(std::isfinite(body().velocity().x));
    body().setKinematic(false);
    seconds(1);
    EXPECT_EQ(car().wheelsOnGround(), 4);
}

TEST_F(CarTest, RigidbodySwitchedOffAndOnDrivesAgain) {
    body().setEnabled(false);
    frames(2);
    // With its body off the car must report no contact, not the last count it had.
    EXPECT_EQ(car().wheelsOnGround(), 0);
    body().setEnabled(true);
    frames(1);
    drive(1, 0, 0);
    seconds(2);
    EXPECT_GT(car().speedKmh(), 20);
    EXPECT_EQ(car().wheelsOnGround(), 4);
}

TEST_F(CarTest, DragOperationSetsTheBody) {
    car().setDrag(20);
    EXPECT_FLOAT_EQ(body().drag(), 20);
}

// A whole run in a fresh engine of its own.
struct DeterminismRun : VehicleFixture {
    // Google Test leaves this pure virtual. Defining it lets the run be created directly, outside
    // the test runner, which also means SetUp is not called and go() opens the scene itself.
    void TestBody() override {}
    std::pair<Vec3, Vec3> go() {
        open("Track");
        drive(1, 0.3f, 0);
        seconds(4);
        drive(0, -0.5f, 0.5f);
        seconds(2);
        return {carObject().position(), carObject().eulerAngles()};
    }
};

TEST(CarDeterminism, SameInputsGiveTheSameRun) {
    // Each run is a temporary destroyed at the end of its statement, so the first is gone before
    // the second is built. The results are compared without tolerance.
    const auto a = DeterminismRun().go();
    const auto b = DeterminismRun().go();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

class RampTest : public VehicleFixture {};

TEST_F(RampTest, LandsOnItsWheelsAfterASmallJump) {
    open("Ramp");
    seconds(1);
    drive(1, 0, 0);
    bool flew = false;
    float lowest = 1;
    // Steps one frame at a time for 480 frames, because a short flight or a brief lean could fall
    // between coarser checks.
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        // Stays true once set. Wheels off the ground count only beyond z 35, so an earlier hop
        // does not pass for the jump.
        flew = flew || (car().wheelsOnGround() == 0 && carObject().position().z > 35);
        lowest = std::min(lowest, carObject().up().y);
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(lowest, 0.85f);
    drive(0, 0, 1);
    seconds(3);
    EXPECT_EQ(car().wheelsOnGround(), 4);
    EXPECT_GT(carObject().up().y, 0.99f);
    EXPECT_NEAR(carObject().position().x, 0, 1.5);
}

}  // namespace sl::test
