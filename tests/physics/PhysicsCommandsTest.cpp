// The physics layer's console commands, through the real console.
#include <memory>
#include <sstream>

#include "ConsoleTranscript.h"
#include "PhysicsFixture.h"
#include "TriggerRecorder.h"
#include "physics/PhysicsCommands.h"

namespace sl::test {

namespace {

// The constructor opens the scene before the console exists, so the commands work on live objects
// from the first line. console_ is built on the base's engine and, as a member of the derived
// class, is destroyed before it.
class PhysicsCommandsTest : public PhysicsFixture {
protected:
    PhysicsCommandsTest() {
        open("Triggers");
        console_ = std::make_unique<ConsoleTranscript>(engine);
        console_->install(PhysicsCommands::layer());
    }

    std::string answer(const std::string& line) { return console_->answer(line); }
    // The reference points into the component itself, so it lasts only as long as that recorder
    // does.
    std::vector<std::string>& eventsOf(const std::string& path) { return component<TriggerRecorder>(path).events; }

    std::unique_ptr<ConsoleTranscript> console_;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PhysicsCommandsTest, EnterAndExitTellBothSidesAsPhysicsWould) {
    EXPECT_EQ(answer("enter /Gate"), "ok");
    EXPECT_EQ(answer("exit /Gate"), "ok");
    // Each side records the other one: /Gate notes the collider on Player, tagged Player, and
    // /Player notes the Gate's, which is Untagged. No frame is stepped between the commands and
    // these checks, so the events come from the commands themselves.
    EXPECT_EQ(eventsOf("/Gate"), (Events{"enter Player BoxCollider Player", "exit Player BoxCollider Player"}));
    EXPECT_EQ(eventsOf("/Player"), (Events{"enter Gate BoxCollider Untagged", "exit Gate BoxCollider Untagged"}));
}

TEST_F(PhysicsCommandsTest, EnterNeedsAVolumeAndALivePlayer) {
    // Asked while the player is still live, so the missing volume is the only thing to complain
    // of.
    EXPECT_EQ(answer("enter /Wall"), "err enter: /Wall has no live trigger volume");
    object("/Player").setActive(false);
    EXPECT_EQ(answer("enter /Gate"), "err enter: no live object tagged \"Player\" has a live collision shape");
    EXPECT_TRUE(eventsOf("/Gate").empty());
    // No path and two paths must get the same answer; the next line pins that it begins with "err
    // ", since rfind from 0 matches only at the start.
    EXPECT_EQ(answer("enter"), answer("enter /Gate /Wall"));
    EXPECT_EQ(answer("enter").rfind("err ", 0), 0u);
}

TEST_F(PhysicsCommandsTest, GetsReadTheRigidbody) {
    Rigidbody& rb = component<Rigidbody>("/Player");
    EXPECT_EQ(answer("get kinematic /Player"), "ok false");
    EXPECT_EQ(answer("get drag /Player"), "ok 0");
    EXPECT_EQ(answer("get locks /Player"), "ok 0 0 0 0 0 0");

    rb.setKinematic(true);
    rb.setDrag(0.25f);
    rb.setConstraints(AxisLock::PositionX | AxisLock::PositionZ | AxisLock::RotationY);
    rb.setVelocity({1.5f, 0, -2});
    EXPECT_EQ(answer("get kinematic /Player"), "ok true");
    EXPECT_EQ(answer("get drag /Player"), "ok 0.25");
    // Three position axes come first, then three rotation axes: X and Z of position and Y of
    // rotation give 1 0 1 0 1 0.
    EXPECT_EQ(answer("get locks /Player"), "ok 1 0 1 0 1 0");
    EXPECT_EQ(answer("get velocity /Player"), "ok 1.5 0 -2");
    EXPECT_EQ(answer("get drag /Gate"), "err get drag: /Gate has no Rigidbody");
}

}  // namespace sl::test
