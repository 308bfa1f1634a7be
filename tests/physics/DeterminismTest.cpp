// The same scene run twice gives bit-identical bodies and the same trigger events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TriggerRecorder.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/SceneSwitcher.h"
#include "physics/PhysicsWorld.h"

namespace sl::test {

namespace {

// Plays the Tumble scene for 400 frames in a fresh engine, records the pose of three bodies after
// every frame and the zone's trigger events at the end, then does it all again and compares the
// two records. Samples are stored in a fixed order of frame and then path, so equal indices mean
// the same body at the same moment.
struct Outcome {
    std::vector<Vec3> positions, eulers;
    std::vector<std::string> events;
};

Outcome tumble() {
    // Each run builds its own engine and world, so no contact or timing state carries over from
    // the previous one.
    Engine engine({SL_PHYSICS_SCENES, true});
    PhysicsWorld::attach(engine);
    std::string error;
    EXPECT_TRUE(engine.scenes().setBuildList(SL_PHYSICS_SCENES, error)) << error;
    engine.scenes().load("Tumble", true);
    Outcome out;
    for (int frame = 0; frame < 400; ++frame) {
        engine.runFrame(1 / 60.0);
        // A body that is not found adds no sample, which the caller notices as a count below 1200.
        for (const char* path : {"/A", "/B", "/C"})
            if (GameObject* o = engine.findObject(path)) {
                out.positions.push_back(o->position());
                out.eulers.push_back(o->eulerAngles());
            }
    }
    out.events = engine.findObject("/Zone")->getComponent<TriggerRecorder>()->events;
    return out;
}

}  // namespace

TEST(DeterminismTest, TwoRunsGiveBitIdenticalResults) {
    const Outcome first = tumble();
    const Outcome second = tumble();
    ASSERT_EQ(first.positions.size(), 3u * 400u);
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i) {
        // Exact equality on purpose: a tolerance would hide the small drift this test exists to
        // catch.
        ASSERT_EQ(first.positions[i], second.positions[i]) << "sample " << i;
        ASSERT_EQ(first.eulers[i], second.eulers[i]) << "sample " << i;
    }
    EXPECT_EQ(first.events, second.events);
    // The run is not trivially still: the bodies fell and something passed the zone.
    EXPECT_LT(first.positions.back().y, 3.0f);
    EXPECT_FALSE(first.events.empty());
}

}  // namespace sl::test
