// Rigid bodies: gravity and landing, kinematic bodies, drag, the per-axis locks,
// teleports from game code, and the world standing still at time scale 0.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"

namespace sl::test {

namespace {

// Drives rigid bodies through whole engine frames and checks their positions, velocities and the
// world's step count after a known number of frames. Tests either open the Landing scene and look
// its objects up by path, or build a body in code with floating() or spawn(). The expected numbers
// take one step() as 1/60 of a second. Bodies made in code are set up while their object is
// inactive, so their first velocity, drag and locks are in place when they go live.
class BodyTest : public PhysicsFixture {
protected:
    // A unit box floating free of gravity, with its Rigidbody set up by `setup`.
    template <class Setup>
    Rigidbody& floating(const Vec3& at, Setup&& setup) {
        GameObject& o = spawn("Floater", at, [&](GameObject& g) {
            auto* rb = g.addComponent<Rigidbody>();
            // Gravity goes off before the callback runs, so a test can switch it back on, as the
            // axis lock test does.
            rb->setUseGravity(false);
            setup(*rb);
            g.addComponent<BoxCollider>();
        });
        // The reference stays usable after the call because the active scene owns the object.
        return *o.getComponent<Rigidbody>();
    }
};

}  // namespace

TEST_F(BodyTest, CrateFallsUnderGravityAndComesToRestOnTheGround) {
    open("Landing");
    GameObject& crate = object("/Crate");
    step(30);  // half a second of free fall
    // The crate starts at height 5. The closed form gives 1.226 units in half a second, while 30
    // steps that update speed first give 9.81 * 465 / 3600 = 1.267, so the tolerance has to cover
    // the difference.
    const float fallen = 5 - crate.position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(component<Rigidbody>("/Crate").velocity().y, -4.5f);

    // The remaining drop to height 1 ends about 0.9 seconds after the start, near frame 54, which
    // leaves most of these 180 frames for settling.
    step(180);
    // The ground's top is at 0.5 and the crate is one unit tall.
    EXPECT_NEAR(crate.position().y, 1.0f, 0.02f);
    EXPECT_NEAR(crate.position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(component<Rigidbody>("/Crate").velocity()), 0.0f, 0.05f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BodyTest, SceneFieldsReachTheBody) {
    open("Landing");
    const Rigidbody& locked = component<Rigidbody>("/Locked");
    EXPECT_EQ(locked.drag(), 0.5f);
    EXPECT_EQ(locked.angularDrag(), 2.0f);
    EXPECT_FALSE(locked.useGravity());
    // The flags run position X, Y, Z and then rotation X, Y, Z, so this body is locked in position
    // X, position Z and rotation Y.
    EXPECT_EQ(locked.constraints(), (std::array<bool, 6>{true, false, true, false, true, false}));
    EXPECT_EQ(component<Rigidbody>("/Crate").mass(), 2.0f);
    EXPECT_TRUE(component<Rigidbody>("/Lift").isKinematic());
    EXPECT_EQ(component<SphereCollider>("/Locked").center(), Vec3(0, 0.1f, 0));
}

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndFollowsItsObject) {
    open("Landing");
    GameObject& lift = object("/Lift");
    step(120);
    // Compared exactly, because a kinematic body must not be nudged at all, not even by a rounding
    // error.
    EXPECT_EQ(lift.position(), Vec3(5, 3, 0));

    // A crate dropped on the lift rests on it, and rises with it.
    GameObject& crate = spawn("Rider", {5, 4, 0}, [](GameObject& g) {
        g.addComponent<Rigidbody>();
        g.addComponent<BoxCollider>();
    });
    step(120);
    EXPECT_NEAR(crate.position().y, 3.75f, 0.03f);
    // The lift is moved by hand in steps of 0.01, small enough for contact to carry the rider.
    // Sixty of them add 0.6, taking the lift from 3 to 3.6 and the rider from 3.75 to 4.35.
    for (int i = 0; i < 60; ++i) {
        lift.setPosition(lift.position() + Vec3(0, 0.01f, 0));
        step();
    }
    EXPECT_NEAR(lift.position().y, 3.6f, 1e-4f);
    EXPECT_NEAR(crate.position().y, 4.35f, 0.05f);
}

TEST_F(BodyTest, DragScalesVelocityByOneOverOnePlusDragTimesStep) {
    Rigidbody& free = floating({0, 0, 0}, [](Rigidbody& rb) { rb.setVelocity({10, 0, 0}); });
    // Five units above the first body, so the two unit boxes travel side by side without touching.
    Rigidbody& damped = floating({0, 5, 0}, [](Rigidbody& rb) {
        rb.setDrag(1);
        rb.setVelocity({10, 0, 0});
    });
    step(60);
    EXPECT_FLOAT_EQ(free.velocity().x, 10);
    // Each step multiplies the speed by 60/61, which leaves about 3.709 of 10 after 60 steps.
    // Continuous decay would leave 3.679, and the tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(damped.velocity().x, 10 * std::pow(1 / (1 + 1 / 60.0), 60), 1e-3);
    EXPECT_LT(damped.gameObject()->position().x, free.gameObject()->position().x);
}

TEST_F(BodyTest, EachLockHoldsItsAxisOnly) {
    for (int axis = 0; axis < 6; ++axis) {
        SCOPED_TRACE(axis);
        const AxisLock lock = AxisLock(1 << axis);  // PositionX … RotationZ in turn
        Rigidbody& rb = floating({0, 10.0f * float(axis), 0}, [&](Rigidbody& r) {
            r.setUseGravity(true);
            // Without this, angular drag could change the spin that is compared below.
            r.setAngularDrag(0);
            r.setConstraints(lock);
            // Both velocities are non-zero on every axis, the locked one included, so a zero
            // afterwards must come from the lock.
            r.setVelocity({1, 2, 3});
            r.setAngularVelocity({1, 2, 3});
        });
        const Vec3 start = rb.gameObject()->position();
        // Over these 30 steps the upward speed of 2 gives 1 unit and gravity takes about 1.27, so
        // an unlocked y ends near -0.27 and is not back at its start by chance.
        step(30);
        const Vec3 moved = rb.gameObject()->position() - start;
        const Vec3 spin = rb.angularVelocity();
        // Locks 0 to 2 are positions and 3 to 5 rotations. With axis 4, for example, all three
        // positions must change and only spin[1] must be zero.
        for (int i = 0; i < 3; ++i) {
            if (axis == i)
                EXPECT_EQ(moved[i], 0.0f) << "position axis " << i;
            else
                EXPECT_NE(moved[i], 0.0f) << "position axis " << i;
            if (axis == 3 + i)
                EXPECT_EQ(spin[i], 0.0f) << "rotation axis " << i;
            else
                EXPECT_NE(spin[i], 0.0f) << "rotation axis " << i;
        }
        // Takes this body out of the world before the next one is spawned, so the cases cannot
        // disturb each other.
        rb.gameObject()->setActive(false);
    }
}

TEST_F(BodyTest, TeleportFromGameCodeKeepsVelocity) {
    Rigidbody& rb = floating({0, 0, 0}, [](Rigidbody& r) { r.setVelocity({2, 0, 0}); });
    GameObject& o = *rb.gameObject();
    step(10);
    o.setPosition({10, 5, 0});
    o.setEulerAngles({0, 90, 0});
    // One step from the new pose adds 2/60 to x. The velocity is in world space, so the quarter
    // turn must leave it pointing along x.
    step();
    EXPECT_NEAR(o.position().x, 10 + 2 / 60.0f, 1e-5f);
    EXPECT_EQ(o.position().y, 5.0f);
    EXPECT_NEAR(o.eulerAngles().y, 90, 1e-3f);
    EXPECT_FLOAT_EQ(rb.velocity().x, 2);
}

TEST_F(BodyTest, TimeScaleZeroFreezesTheWorldAndATinyScaleCrawls) {
    open("Landing");
    GameObject& crate = object("/Crate");
    // The crate must already be moving, or standing still at scale 0 would prove nothing.
    step(5);
    const Vec3 before = crate.position();
    const auto steps = world.stepCount();

    engine.clock().setTimeScale(0);
    step(120);
    EXPECT_EQ(crate.position(), before);
    EXPECT_EQ(world.stepCount(), steps);

    engine.clock().setTimeScale(0.001f);
    // The crate falls at roughly 1 unit per second by now, so the single step that fits lowers it
    // by about 0.02, well inside the bounds below.
    step(1200);  // 1.2 fixed steps of scaled time
    EXPECT_EQ(world.stepCount(), steps + 1);
    const float drop = before.y - crate.position().y;
    EXPECT_GT(drop, 0.0f);
    EXPECT_LT(drop, 0.05f);

    engine.clock().setTimeScale(1);
    // The 0.2 of a step left over from the crawl plus 60 full steps makes 60.2, so still only 60
    // are run.
    step(60);
    EXPECT_EQ(world.stepCount(), steps + 1 + 60);
}

TEST_F(BodyTest, LongFrameRunsAtMostAFewSteps) {
    const auto steps = world.stepCount();
    engine.runFrame(0.2);  // twelve steps of time
    EXPECT_EQ(world.stepCount(), steps + PhysicsWorld::maxStepsPerFrame);
    // A normal frame then adds exactly one step: the time beyond the cap was dropped, not saved up
    // for later frames.
    engine.runFrame(1 / 60.0);
    EXPECT_EQ(world.stepCount(), steps + PhysicsWorld::maxStepsPerFrame + 1);
}

TEST_F(BodyTest, DisabledBodyLeavesTheWorldAndComesBackWhereItsObjectIs) {
    open("Landing");
    GameObject& crate = object("/Crate");
    Rigidbody& rb = component<Rigidbody>("/Crate");
    step(10);
    crate.setActive(false);
    EXPECT_FALSE(rb.isRegistered());
    const Vec3 parked = crate.position();
    step(30);
    EXPECT_EQ(crate.position(), parked);
    // Moved while its body is out of the world, so on return the body has to take the object's
    // pose and not the one it left with.
    crate.setPosition({0, 8, 0});
    crate.setActive(true);
    EXPECT_TRUE(rb.isRegistered());
    // The range below only asks that the fall resumes from 8. It does not settle whether the old
    // falling speed is kept.
    step();
    EXPECT_LT(crate.position().y, 8.0f);
    EXPECT_GT(crate.position().y, 7.5f);
}

TEST_F(BodyTest, BodyAtRestWakesWhenTheGroundGoesAway) {
    open("Landing");
    step(600);
    // Needed for the test to mean anything: a crate still awake would fall without having to be
    // woken.
    ASSERT_FALSE(component<Rigidbody>("/Crate").bulletBody()->isActive()) << "the crate should be asleep by now";
    GameObject& crate = object("/Crate");
    const float resting = crate.position().y;
    object("/Ground").setActive(false);
    // Half a second of free fall is about 1.2 units, comfortably past the 0.5 asked for.
    step(30);
    EXPECT_LT(crate.position().y, resting - 0.5f);
}

TEST_F(BodyTest, CollidersStayAsStaticShapesWhenTheirBodyIsSwitchedOff) {
    open("Landing");
    Rigidbody& lift = component<Rigidbody>("/Lift");
    // Only the component is switched off. The object stays active, so its collider must go on
    // holding things up without the body.
    lift.setEnabled(false);
    EXPECT_FALSE(lift.isRegistered());
    GameObject& rider = spawn("Rider", {5, 4, 0}, [](GameObject& g) {
        g.addComponent<Rigidbody>();
        g.addComponent<BoxCollider>();
    });
    step(120);
    EXPECT_NEAR(rider.position().y, 3.75f, 0.03f);
    lift.setEnabled(true);  // and back into the body, still holding the rider
    step(60);
    EXPECT_NEAR(rider.position().y, 3.75f, 0.03f);
}

}  // namespace sl::test
