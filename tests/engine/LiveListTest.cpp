// The engine keeps which components are live between frames: whatever an update
// changes must show at once in the look-ups, and in the frame's calls as before
// (the calls of a pass go to what was live when the pass began, each one checked
// as it comes).
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/ClassBuilder.h"

namespace sl::test {
namespace {

using Lines = std::vector<std::string>;

// Records its late updates into the probe log.
class LateProbe : public Component {
    SL_COMPONENT(LateProbe)
public:
    void lateUpdate() override { Probe::log().push_back(gameObject()->name() + ".lateUpdate"); }
};

class LiveListTest : public EngineFixture {
public:
    using EngineFixture::component;
    using EngineFixture::object;

protected:
    void SetUp() override {
        open("Stage");
        step();
        Probe::log().clear();
    }
    // During First's next update, then the rest of that frame.
    void duringAnUpdate(std::function<void()> change) {
        component("/First").onNextUpdate(std::move(change));
        step();
    }
    size_t liveProbes() { return engine.findLive(Probe::staticClass()).size(); }
};

TEST_F(LiveListTest, LookUpsFollowEveryChangeMadeDuringAnUpdate) {
    const struct {
        const char* what;
        std::function<void(LiveListTest&)> change;
        size_t probes;  // live Probes right after the change (Stage has four)
    } cases[] = {
        {"an object switched off", [](LiveListTest& t) { t.object("/Second").setActive(false); }, 3},
        {"a parent switched off", [](LiveListTest& t) { t.object("/Parent").setActive(false); }, 2},
        {"an object switched on", [](LiveListTest& t) { t.object("/Hidden").setActive(true); }, 5},
        {"an object destroyed", [](LiveListTest& t) { World::destroy(t.object("/Parent")); }, 2},
        {"a component added", [](LiveListTest& t) { t.object("/Second").addComponent<Probe>(); }, 5},
        {"an object added", [](LiveListTest& t) {
             t.object("/Parent/Child").addChild(std::make_unique<GameObject>("Made"))->addComponent<Probe>();
         }, 5},
        {"a component disabled (still live)", [](LiveListTest& t) { t.component("/Second").setEnabled(false); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_EQ(liveProbes(), 4u);
        size_t seen = 0;
        duringAnUpdate([&] {
            c.change(*this);
            seen = liveProbes();
        });
        EXPECT_EQ(seen, c.probes) << "at once, inside the update";
        EXPECT_EQ(liveProbes(), c.probes) << "after the frame";
    }
}

TEST_F(LiveListTest, LookUpsKeepSceneOrderWhenObjectsComeAndGo) {
    object("/Second").setActive(false);
    EXPECT_EQ(engine.findFirst<Probe>(), &component("/First"));
    object("/First").setActive(false);
    EXPECT_EQ(engine.findFirst<Probe>(), &component("/Parent"));
    object("/Second").setActive(true);
    EXPECT_EQ(engine.findFirst<Probe>(), &component("/Second"));
    object("/First").setActive(true);
    const auto live = engine.findLive(Probe::staticClass());
    const std::vector<Component*> order = {&component("/First"), &component("/Second"), &component("/Parent"),
                                           &component("/Parent/Child")};
    EXPECT_EQ(live, order);
}

TEST_F(LiveListTest, AnUpdateThatSwitchesOthersOffOrDestroysThemStopsTheirCallsThatFrame) {
    duringAnUpdate([&] {
        object("/Second").setActive(false);
        component("/Parent").setEnabled(false);
        World::destroy(object("/Parent/Child"));
    });
    EXPECT_EQ(Probe::log(),
              (Lines{"First.update", "Second.onDisable", "Parent.onDisable", "Child.onDisable", "Child.onDestroy"}));
    Probe::log().clear();
    step();
    EXPECT_EQ(Probe::log(), (Lines{"First.update"}));
}

TEST_F(LiveListTest, WhatAnUpdateSwitchesOnWaitsForItsStartButAStartedOneTakesTheLatePass) {
    GameObject& late = *engine.activeScene().addRoot(std::make_unique<GameObject>("Late"));
    late.addComponent<LateProbe>();
    step();  // started
    late.setActive(false);
    step();
    Probe::log().clear();
    duringAnUpdate([&] {
        object("/Hidden").setActive(true);
        late.setActive(true);
    });
    // Hidden starts next frame; Late was started before and is live again for the late pass.
    EXPECT_EQ(Probe::withoutUpdates(), (Lines{"Hidden.awake", "Hidden.onEnable", "Late.lateUpdate"}));
    EXPECT_EQ(Probe::eventsOf("Hidden"), (Lines{"awake", "onEnable"}));
    Probe::log().clear();
    step();
    EXPECT_EQ(Probe::withoutUpdates(), (Lines{"Hidden.start", "Late.lateUpdate"}));
    EXPECT_EQ(Probe::eventsOf("Hidden"), (Lines{"start", "update"}));
}

SL_REGISTER_COMPONENT(LateProbe)
void LateProbe::reflect(ClassBuilder<LateProbe>& c) {}

}  // namespace

}  // namespace sl::test
