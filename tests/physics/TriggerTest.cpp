// Trigger volumes: both sides hear of each enter and exit exactly once, with the
// other shape; static geometry in a volume stays silent; volumes switched off or
// destroyed mid-overlap end quietly; rays can pass through volumes.
#include "PhysicsFixture.h"
#include "TriggerRecorder.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"

namespace sl::test {

namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // googletest constructs the fixture anew for each test, so each one opens the scene again and
    // starts from its initial layout.
    TriggerTest() { open("Triggers"); }

    std::vector<std::string>& eventsOf(const std::string& path) { return component<TriggerRecorder>(path).events; }
    GameObject& player() { return object("/Player"); }
    Rigidbody& playerBody() { return component<Rigidbody>("/Player"); }

    // Drives the player along x into the middle of the gate.
    void driveIntoGate() {
        // The loop ends only once x reaches 0, so the player must start at a negative x with
        // nothing solid in its way. The velocity is still 6 on return; tests that need the player
        // to stay in the gate set it to zero themselves.
        playerBody().setVelocity({6, 0, 0});
        while (player().position().x < 0) step();
    }
};

}  // namespace

using Events = std::vector<std::string>;

TEST_F(TriggerTest, PlayerDrivenThroughTellsBothSidesOnceEach) {
    struct Case {
        const char* how;
        bool kinematic;
    };
    for (const Case& c : {Case{"by velocity", false}, Case{"moved as kinematic", true}}) {
        SCOPED_TRACE(c.how);
        // Both passes run in one scene, so the second would otherwise start with the events and
        // the end position of the first.
        eventsOf("/Gate").clear();
        eventsOf("/Player").clear();
        player().setPosition({-4, 0, 0});
        playerBody().setKinematic(c.kinematic);
        playerBody().setVelocity({c.kinematic ? 0.0f : 6.0f, 0, 0});
        for (int i = 0; i < 90; ++i) {
            // A kinematic body is placed by hand here: 90 steps of 0.1 cover 9 units, from x = -4
            // to x = 5, which is past the gate.
            if (c.kinematic) player().setPosition(player().position() + Vec3(0.1f, 0, 0));
            step();
        }
        // Without this check, a player that stopped inside the gate would show up only as a
        // puzzling lack of exit events.
        ASSERT_GT(player().position().x, 3.0f);
        EXPECT_EQ(eventsOf("/Gate"), (Events{"enter Player BoxCollider Player", "exit Player BoxCollider Player"}));
        EXPECT_EQ(eventsOf("/Player"), (Events{"enter Gate BoxCollider Untagged", "exit Gate BoxCollider Untagged"}));
    }
}

TEST_F(TriggerTest, StaticShapeInsideAVolumeNeverReports) {
    // The wall stands inside the gate from the start, so 30 steps give the pair ample chance to
    // report. The same wall does report when the volume is carried by a body, as the sensor test
    // below shows.
    step(30);
    EXPECT_TRUE(eventsOf("/Wall").empty());
    EXPECT_TRUE(eventsOf("/Gate").empty());
}

TEST_F(TriggerTest, NoRepeatWhileTheShapeStaysInside) {
    driveIntoGate();
    // Left at 6, the velocity would carry the player out of the far side and add an exit to both
    // lists.
    playerBody().setVelocity({0, 0, 0});
    step(60);
    EXPECT_EQ(eventsOf("/Gate"), (Events{"enter Player BoxCollider Player"}));
    EXPECT_EQ(eventsOf("/Player"), (Events{"enter Gate BoxCollider Untagged"}));
}

TEST_F(TriggerTest, VolumeMovedByItsObjectFindsAShapeStandingStill) {
    GameObject& gate = object("/Gate");
    gate.setPosition({-4, 3, 0});  // above the player
    step(2);
    EXPECT_TRUE(eventsOf("/Player").empty());
    // Only the gate's transform changes, while the player keeps its place, so the overlap has to
    // be found from the volume's side. One step must be enough for the enter, and likewise for the
    // exit after the next move.
    gate.setPosition({-4, 0, 0});
    step();
    EXPECT_EQ(eventsOf("/Player"), (Events{"enter Gate BoxCollider Untagged"}));
    gate.setPosition({-4, -3, 0});
    step();
    EXPECT_EQ(eventsOf("/Player"), (Events{"enter Gate BoxCollider Untagged", "exit Gate BoxCollider Untagged"}));
}

TEST_F(TriggerTest, VolumeSwitchedOffOrDestroyedMidOverlapEndsQuietly) {
    driveIntoGate();
    // The player has to be still inside when the gate comes back, or there would be no second
    // enter to see.
    playerBody().setVelocity({0, 0, 0});
    object("/Gate").setActive(false);
    step(5);
    object("/Gate").setActive(true);
    step();
    // Switched on again around the player: a fresh enter, no exit in between.
    EXPECT_EQ(eventsOf("/Player"), (Events{"enter Gate BoxCollider Untagged", "enter Gate BoxCollider Untagged"}));

    World::destroy(object("/Gate"));
    step(5);
    // The count stays at the two enters from above: destroying the gate around the player adds no
    // exit.
    EXPECT_EQ(eventsOf("/Player").size(), 2u);
    EXPECT_EQ(engine.findObject("/Gate"), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TriggerTest, ShapeDestroyedMidOverlapEndsQuietly) {
    driveIntoGate();
    World::destroy(player());
    // The player's recorder went with its object, so only the gate's list can be read from here
    // on. It must hold the enter and nothing more.
    step(30);
    EXPECT_EQ(eventsOf("/Gate"), (Events{"enter Player BoxCollider Player"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TriggerTest, HandlerThatSwitchesOffOrDestroysItsVolumeIsSafe) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "switch off");
        // A handle rather than a reference, because the object may be destroyed during the steps
        // below; the handle then tests false instead of dangling.
        Handle<GameObject> volume = &spawn("Checkpoint", {-2, 0, 0}, [&](GameObject& g) {
            g.addComponent<BoxCollider>()->setTrigger(true);
            auto* r = g.addComponent<TriggerRecorder>();
            (destroy ? r->destroyOnEnter : r->deactivateOnEnter) = true;
        });
        eventsOf("/Player").clear();
        player().setPosition({-4, 0, 0});
        playerBody().setVelocity({6, 0, 0});
        // Twenty steps must bring the player into the checkpoint but not as far as the gate, whose
        // enter would be a second line in the player's list.
        step(20);
        // The volume's side heard first; the player still hears of the volume it met.
        EXPECT_EQ(eventsOf("/Player"), (Events{"enter Checkpoint BoxCollider Untagged"}));
        if (destroy) {
            EXPECT_FALSE(volume);
        } else {
            ASSERT_TRUE(volume);
            EXPECT_FALSE(volume->activeSelf());
            EXPECT_EQ(volume->getComponent<TriggerRecorder>()->events, (Events{"enter Player BoxCollider Player"}));
            // Removes the switched-off checkpoint before the next pass spawns another one of the
            // same name in the same place.
            World::destroy(*volume);
            step();
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TriggerTest, OnlyThePartOfABodyThatEntersIsReported) {
    // A second shape far to the side of the player's body never reaches the gate.
    auto* outrigger = player().addComponent<SphereCollider>();
    // The offset is relative to the player, so with the player at z = 0 the sphere travels at z =
    // 5, beside the gate.
    outrigger->setCenter({0, 0, 5});
    driveIntoGate();
    EXPECT_EQ(eventsOf("/Gate"), (Events{"enter Player BoxCollider Player"}));
    playerBody().setVelocity({0, 0, 0});
    // The sphere's centre lands at z = -5 + 5 = 0, in the gate, while the box goes out to z = -5.
    // A single step thus yields both an exit and an enter for one body, told apart by the collider
    // class, with the exit listed first.
    player().setPosition({0, 0, -5});  // now only the outrigger is inside
    step();
    EXPECT_EQ(eventsOf("/Gate"), (Events{"enter Player BoxCollider Player", "exit Player BoxCollider Player",
                                         "enter Player SphereCollider Player"}));
}

TEST_F(TriggerTest, VolumeCarriedByABodyReportsStaticShapesAndOtherVolumes) {
    player().setPosition({-4, 5, 0});  // out of the way
    // With radius 0.4 the sphere reaches from y = -1.15 to y = -0.35, low enough to meet the wall,
    // whose top is at y = -0.5. Gravity is off so that it keeps this height on the way.
    GameObject& sensor = spawn("Sensor", {-4, -0.75f, 0}, [](GameObject& g) {
        g.addComponent<Rigidbody>()->setUseGravity(false);
        auto* volume = g.addComponent<SphereCollider>();
        volume->setTrigger(true);
        volume->setRadius(0.4f);
        g.addComponent<TriggerRecorder>();
    });
    sensor.getComponent<Rigidbody>()->setVelocity({3, 0, 0});
    step(90);  // into the gate (x from -1), then into the wall (x from -0.5)
    ASSERT_GT(sensor.position().x, 0.0f);
    // The order follows from the geometry: the sphere's front passes x = -1 before x = -0.5. It is
    // still inside both at the end, so no exits are listed.
    EXPECT_EQ(sensor.getComponent<TriggerRecorder>()->events,
              (Events{"enter Gate BoxCollider Untagged", "enter Wall BoxCollider Untagged"}));
    EXPECT_EQ(eventsOf("/Gate"), (Events{"enter Sensor SphereCollider Untagged"}));
    EXPECT_EQ(eventsOf("/Wall"), (Events{"enter Sensor SphereCollider Untagged"}));
}

TEST_F(TriggerTest, RaysPassThroughVolumesUnlessAskedNotTo) {
    const Vec3 from{0, 5, 0}, to{0, -5, 0};
    // With true the ray skips trigger volumes: it goes down through the gate and stops at the top
    // of the wall inside it.
    auto solid = world.raycast(from, to, true);
    ASSERT_TRUE(solid.has_value());
    EXPECT_EQ(solid->collider, &component<BoxCollider>("/Wall"));
    EXPECT_NEAR(solid->point.y, -0.5f, 1e-4f);

    // The same ray with false stops earlier, at the gate's top face at y = 1, whose normal points
    // up.
    auto any = world.raycast(from, to, false);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ(any->collider, &component<BoxCollider>("/Gate"));
    EXPECT_NEAR(any->point.y, 1, 1e-4f);
    EXPECT_NEAR(any->normal.y, 1, 1e-4f);
}

}  // namespace sl::test
