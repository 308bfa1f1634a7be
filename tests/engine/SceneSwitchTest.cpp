// Scene loads: immediate, free and held background loads, simulated load time,
// persistent objects, and loads that fail.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/AsyncOperation.h"
#include "core/Time.h"

namespace sl::test {

using Lines = std::vector<std::string>;

class SceneSwitchTest : public EngineFixture {
protected:
    // Alpha gets its first frame and then the log is cleared, so the awake and start lines of its
    // probes do not show up in the tests.
    SceneSwitchTest() {
        open("Alpha");
        step();
        Probe::log().clear();
    }
    std::string active() { return SceneManager::activeSceneName(); }
};

TEST_F(SceneSwitchTest, ImmediateLoadReplacesTheSceneWhenTheNextFrameEnds) {
    // A handle turns false once its object is destroyed, so it can be asked safely after the
    // switch, unlike a plain reference.
    Handle<GameObject> gone(&object("/Gone"));
    SceneManager::loadScene("Beta");
    EXPECT_EQ(active(), "Alpha") << "no load happens inside the call";
    EXPECT_TRUE(engine.scenes().loading());
    step();
    EXPECT_EQ(active(), "Beta");
    EXPECT_FALSE(gone);
    // The old scene still gets its full update in the frame that replaces it; the shutdown comes
    // after that.
    EXPECT_EQ(Probe::eventsOf("Gone"), (Lines{"update", "onDisable", "onDestroy"}));
    // The new objects wake at the end of the same frame, but start and the first update wait for
    // the next one.
    EXPECT_EQ(Probe::eventsOf("Newcomer"), (Lines{"awake", "onEnable"}));
    step();
    EXPECT_EQ(Probe::eventsOf("Newcomer"), (Lines{"awake", "onEnable", "start", "update"}));
    EXPECT_FALSE(engine.scenes().loading());
}

TEST_F(SceneSwitchTest, LoadAskedForInsideAFrameTakesAtLeastOneMoreFrame) {
    // Asked for during an update, the load is not done at the end of that same frame. Compare the
    // test above, where the call comes between frames and one step is enough.
    component("/Stay").onNextUpdate([] { SceneManager::loadScene("Beta"); });
    step();
    EXPECT_EQ(active(), "Alpha");
    step();
    EXPECT_EQ(active(), "Beta");
}

TEST_F(SceneSwitchTest, FreeBackgroundLoadReplacesTheSceneOnceLoaded) {
    AsyncOperation op = SceneManager::loadSceneAsync("Beta");
    ASSERT_TRUE(op);
    EXPECT_EQ(op.sceneName(), "Beta");
    EXPECT_FALSE(op.isDone());
    // 0.9 is where progress stops while a scene is loaded but not active, and 1 is reached only
    // with the switch.
    EXPECT_LT(op.progress(), 0.9f);
    EXPECT_TRUE(op.allowSceneActivation());
    step();
    EXPECT_EQ(active(), "Beta");
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_EQ(op.progress(), 1.0f);
}

TEST_F(SceneSwitchTest, HeldBackgroundLoadWaitsUntilActivationIsAllowed) {
    AsyncOperation op = SceneManager::loadSceneAsync("Beta");
    op.setAllowSceneActivation(false);
    // Far more frames than the load needs, so only the missing permission can be holding it back.
    step(20);
    EXPECT_EQ(active(), "Alpha");
    EXPECT_FALSE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    // Twenty copies of "update", one for each step.
    EXPECT_EQ(Probe::eventsOf("Stay"), Lines(20, "update")) << "the current scene plays on meanwhile";
    EXPECT_TRUE(Probe::eventsOf("Newcomer").empty()) << "nothing of the held scene runs";

    op.setAllowSceneActivation(true);
    step();
    EXPECT_EQ(active(), "Beta");
    EXPECT_TRUE(op.isDone());
}

TEST_F(SceneSwitchTest, AHeldLoadNoHandleNamesIsDroppedAndHoldsNothingBack) {
    {
        // The inner block is there to destroy the handle. Nobody can allow this load any more, so
        // if it were kept, it would block the one requested after it for good.
        AsyncOperation forgotten = SceneManager::loadSceneAsync("Beta");
        forgotten.setAllowSceneActivation(false);
    }  // its requester went away, as when an immediate load replaces the scene that asked
    AsyncOperation next = SceneManager::loadSceneAsync("Beta");
    step(2);
    EXPECT_EQ(active(), "Beta") << "the free load after it is not held back";
    EXPECT_TRUE(next.isDone());
}

TEST_F(SceneSwitchTest, ExtraLoadTimeAddsRealSecondsToEveryKindOfLoad) {
    enum Kind { Immediate, Free, Held };
    // At 60 frames a second, 0.5 s takes 30 frames and 0.25 s takes 15. The time scale has no
    // effect: one second at scale 0.5 still takes 60 frames, not 120.
    const struct {
        const char* name;
        Kind kind;
        float scale;
        double extra;
        int frames;
    } cases[] = {
        {"immediate", Immediate, 1, 0.5, 30},       {"free", Free, 1, 0.5, 30},
        {"free at time scale 0", Free, 0, 0.5, 30}, {"immediate, 1 s at scale 0.5", Immediate, 0.5f, 1, 60},
        {"held, allowed at once", Held, 1, 0.25, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time::setTimeScale(c.scale);
        // Each case leaves the other scene active, so the target alternates between the two.
        const std::string target = active() == "Alpha" ? "Beta" : "Alpha";
        engine.scenes().setExtraLoadTime(target, c.extra);
        EXPECT_DOUBLE_EQ(engine.scenes().extraLoadTime(target), c.extra);
        if (c.kind == Immediate) {
            SceneManager::loadScene(target);
        } else {
            // The handle goes away at the end of this block. The load goes on all the same,
            // because its activation is allowed.
            AsyncOperation op = SceneManager::loadSceneAsync(target);
            if (c.kind == Held) op.setAllowSceneActivation(true);
        }
        EXPECT_EQ(framesUntil([&] { return active() == target; }, 500), c.frames);
        // Reset, so that a later load of the same scene has no extra time left over from this
        // case.
        engine.scenes().setExtraLoadTime(target, 0);
    }
}

TEST_F(SceneSwitchTest, ProgressRisesThroughTheLoadTimeAndStopsAtNineTenthsWhileHeld) {
    engine.scenes().setExtraLoadTime("Beta", 1);
    AsyncOperation op = SceneManager::loadSceneAsync("Beta");
    op.setAllowSceneActivation(false);
    float last = op.progress();
    // Half of the 60 frames that one extra second takes. Progress may stand still for a frame but
    // must not fall.
    for (int i = 0; i < 30; ++i) {
        step();
        EXPECT_GE(op.progress(), last);
        last = op.progress();
    }
    EXPECT_GT(last, 0.2f) << "half way through the load a loading bar shows about half";
    EXPECT_LT(last, 0.9f);
    // Makes 70 frames in all, past the end of the load time, so progress now rests at its held
    // value.
    step(40);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
}

TEST_F(SceneSwitchTest, HeldLoadReleasedAfterItsLoadTimeActivatesThatFrame) {
    engine.scenes().setExtraLoadTime("Beta", 0.25);
    AsyncOperation op = SceneManager::loadSceneAsync("Beta");
    op.setAllowSceneActivation(false);
    // The extra time is over after 15 frames. A single step after the permission must then be
    // enough, which shows that the load time ran during the hold and does not start again.
    step(40);
    EXPECT_EQ(active(), "Alpha");
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    op.setAllowSceneActivation(true);
    step();
    EXPECT_EQ(active(), "Beta");
}

TEST_F(SceneSwitchTest, LoadReplacesEveryObjectThatIsNotPersistent) {
    World::makePersistent(object("/Stay"));
    World::makePersistent(object("/Gone/GoneChild"));  // keeps its whole root
    Handle<Probe> stay(&component("/Stay"));
    Handle<Probe> goneChild(&component("/Gone/GoneChild"));
    Handle<Probe> dropped(&component("/Dropped"));

    SceneManager::loadScene("Beta");
    // The first step replaces the scene. The second shows that the kept objects go on updating,
    // which is why Stay has two updates and Dropped only one.
    step(2);
    EXPECT_FALSE(dropped);
    ASSERT_TRUE(stay);
    ASSERT_TRUE(goneChild);
    EXPECT_EQ(stay->gameObject()->scene(), &engine.persistentScene());
    // The path is unchanged, because /Gone moved along with its child.
    EXPECT_EQ(World::find("/Gone/GoneChild"), goneChild->gameObject());
    EXPECT_EQ(Probe::eventsOf("Stay"), Lines(2, "update")) << "a persistent object is neither woken nor stopped";
    EXPECT_EQ(Probe::eventsOf("Dropped"), (Lines{"update", "onDisable", "onDestroy"}));

    SceneManager::loadScene("Alpha");
    step();
    EXPECT_TRUE(stay);
    // Alpha's four are Stay, Gone, GoneChild and Dropped. The kept ones are the first three of
    // these from the earlier copy, so 4 + 3 = 7.
    EXPECT_EQ(engine.findLive(Probe::staticClass()).size(), 7u)  // Alpha's four, the three kept
        << "persistent objects stay alongside the new copies";
}

TEST_F(SceneSwitchTest, FailedLoadLeavesTheCurrentSceneAndLogsOneError) {
    const struct {
        const char* scene;
        bool immediate;
        const char* mentions;
    } cases[] = {
        {"NotListed", true, "NotListed"}, {"NotListed", false, "NotListed"},
        {"Broken", true, "Broken.json"},  {"Broken", false, "Broken.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.immediate ? " immediate" : " in the background"));
        // Taken before the failing load, so it shows later that the original object is still
        // alive, not a reloaded one.
        Handle<Probe> gone(&component("/Gone"));
        errors.clear();
        Probe::log().clear();
        // loadScene has no operation to hand back, so the comma expression supplies an empty one
        // to give both branches the same type.
        AsyncOperation op = c.immediate ? (SceneManager::loadScene(c.scene), AsyncOperation())
                                        : SceneManager::loadSceneAsync(c.scene);
        // Checked before any step: a failed load is reported inside the call itself, for both
        // kinds.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
        if (!c.immediate) {
            EXPECT_TRUE(op.isDone());
            EXPECT_TRUE(op.failed());
        }
        step(3);
        // Three frames later there is still one error, so the failed load is not tried again.
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(active(), "Alpha");
        EXPECT_TRUE(gone);
        // Update lines are left out because the current scene keeps playing.
        EXPECT_EQ(Probe::withoutUpdates(), Lines{}) << "no object was woken, stopped or destroyed";
        EXPECT_FALSE(engine.scenes().loading());
    }
}

TEST_F(SceneSwitchTest, BuildListThatCannotBeReadIsRefusedAndTheOldOneKept) {
    std::string error;
    EXPECT_FALSE(engine.scenes().setBuildList(std::string(SL_TEST_SCENES_DIR) + "/no-such-folder", error));
    EXPECT_NE(error.find("build.json"), std::string::npos) << error;
    // Beta is still listed, so the refused call did not empty the list before it failed to read
    // the new one.
    EXPECT_TRUE(engine.scenes().inBuildList("Beta"));
}

}  // namespace sl::test
