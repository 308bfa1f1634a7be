// Lifecycle steps: awake, enable, disable, start, update, destroy, and the order of a
// frame, as the game's components rely on them.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"

namespace sl::test {

using Lines = std::vector<std::string>;

// Destroys its target from inside its own update when armed.
class Destroyer : public Component {
    SL_COMPONENT(Destroyer)
public:
    // Disarms before destroying, so one arming gives one destroy. The handle is read again right
    // after the call, still inside this update, which lets a test tell a destroy that waits from
    // one that acts at once.
    void update() override {
        if (!armed) return;
        armed = false;
        World::destroy(*target);
        targetStillThere = bool(target);
    }
    bool armed = false;
    bool targetStillThere = false;
    Handle<GameObject> target;
};
SL_REGISTER_COMPONENT(Destroyer)
void Destroyer::reflect(ClassBuilder<Destroyer>& c) { c.field("target", &Destroyer::target); }

// Writes each step of the frame it runs in into the probe log.
class FrameOrderProbe : public Component {
    SL_COMPONENT(FrameOrderProbe)
public:
    void start() override {
        // Both chains are set going once and then renew themselves: the routine loops on
        // waitFrame, and mark invokes itself again.
        startRoutine(everyFrame());
        invoke("mark", 0);
    }
    void update() override {
        note("update");
        // The handle is followed only when a test has set the flag, and the flag is cleared in the
        // same update so the victim is destroyed once.
        if (destroyVictim) World::destroy(*victim);
        destroyVictim = false;
    }
    void lateUpdate() override { note("lateUpdate"); }
    void mark() {
        note("delayed");
        // A zero delay asked for while delayed calls are running comes due in the next frame, not
        // this one. The frame order test relies on that: it expects a single "delayed" per frame.
        invoke("mark", 0);
    }
    bool destroyVictim = false;

private:
    Routine everyFrame() {
        for (;;) {
            co_await waitFrame();
            note("routine");
        }
    }
    static void note(const std::string& what) { Probe::log().push_back(what); }
    Handle<GameObject> victim;
};
SL_REGISTER_COMPONENT(FrameOrderProbe)
void FrameOrderProbe::reflect(ClassBuilder<FrameOrderProbe>& c) {
    c.field("victim", &FrameOrderProbe::victim).op("mark", &FrameOrderProbe::mark);
}

// The usual keep-one-copy pattern: the first copy survives scene loads, a later copy
// destroys its own object from its awake.
class Singleton : public Component {
    SL_COMPONENT(Singleton)
public:
    // The slot is a function static and so outlives a scene and a test's engine. It is a handle,
    // which empties when its target is destroyed, so a later first copy finds the slot free.
    static Handle<Singleton>& instance() {
        static Handle<Singleton> kept;
        return kept;
    }
    void awake() override {
        // A filled slot means this is a later copy. It must return before the assignment below, or
        // the slot would point at an object about to go.
        if (instance()) {
            World::destroy(*gameObject());
            return;
        }
        instance() = this;
        World::makePersistent(*gameObject());
    }
};
SL_REGISTER_COMPONENT(Singleton)
void Singleton::reflect(ClassBuilder<Singleton>& c) {}

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, LoadAwakesAndEnablesInSceneOrderThenStartsBeforeTheFirstUpdates) {
    SceneManager::loadScene("Lifecycle");
    step();
    // Off has an awake but no onEnable because its component is disabled. A1 is a child of A, so
    // it comes before the next root, B.
    EXPECT_EQ(Probe::log(), (Lines{"A.awake", "A.onEnable", "A1.awake", "A1.onEnable", "Off.awake", "B.awake",
                                   "B.onEnable"}));
    Probe::log().clear();
    step();
    EXPECT_EQ(Probe::log(), (Lines{"A.start", "A1.start", "B.start", "A.update", "A1.update", "B.update"}));
    Probe::log().clear();
    step();
    EXPECT_EQ(Probe::log(), (Lines{"A.update", "A1.update", "B.update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivatedThenStartsBeforeItsFirstUpdate) {
    open("Lifecycle");
    step(3);
    EXPECT_TRUE(Probe::eventsOf("Sleeper").empty());
    EXPECT_TRUE(Probe::eventsOf("SleeperChild").empty());

    // Switched on in the middle of a frame: created and enabled at once, started
    // before the next frame's updates, never updated before its start.
    Probe::log().clear();
    // The action runs inside A's update, just after that update is logged, so Sleeper's awake
    // lines land between A.update and A1.update.
    component("/A").onNextUpdate([&] { object("/Sleeper").setActive(true); });
    step();
    EXPECT_EQ(Probe::log(), (Lines{"A.update", "Sleeper.awake", "Sleeper.onEnable", "SleeperChild.awake",
                                   "SleeperChild.onEnable", "A1.update", "B.update"}));
    Probe::log().clear();
    step();
    // Starts form a pass of their own ahead of all updates. In the update pass Sleeper then takes
    // its scene place, between A1 and B.
    EXPECT_EQ(Probe::log(), (Lines{"Sleeper.start", "SleeperChild.start", "A.update", "A1.update", "Sleeper.update",
                                   "SleeperChild.update", "B.update"}));
}

TEST_F(LifecycleTest, EachActivationEnablesAndEachDeactivationDisablesWithoutNewAwakeOrStart) {
    open("Lifecycle");
    step();
    GameObject& a = object("/A");
    a.setActive(false);
    EXPECT_FALSE(object("/A/A1").activeInHierarchy());
    EXPECT_TRUE(object("/A/A1").activeSelf());
    step();
    a.setActive(true);
    step();
    // Off and on again with no frame between: the calls are made at once and not merged, so this
    // still adds an onDisable and an onEnable.
    a.setActive(false);
    a.setActive(true);
    step();
    // The open and first step give awake, onEnable, start, update. Switching off adds onDisable
    // and the step after it nothing; switching on and stepping adds onEnable, update; the last
    // pair and step add onDisable, onEnable, update.
    const Lines expected{"awake", "onEnable", "start", "update", "onDisable", "onEnable", "update",
                         "onDisable", "onEnable", "update"};
    EXPECT_EQ(Probe::eventsOf("A"), expected);
    EXPECT_EQ(Probe::eventsOf("A1"), expected);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartAndNoUpdateUntilEnabled) {
    open("Lifecycle");
    step(3);
    Probe& off = component("/Off");
    EXPECT_FALSE(off.enabled());
    // The object is active, so its disabled component is still awakened, but three frames bring it
    // nothing more.
    EXPECT_EQ(Probe::eventsOf("Off"), (Lines{"awake"}));

    off.setEnabled(true);
    EXPECT_EQ(Probe::eventsOf("Off"), (Lines{"awake", "onEnable"}));
    step();
    off.setEnabled(false);
    step(2);
    off.setEnabled(true);
    step();
    // The two frames spent disabled leave no update, and the second enabling brings no second
    // start.
    EXPECT_EQ(Probe::eventsOf("Off"), (Lines{"awake", "onEnable", "start", "update", "onDisable", "onEnable", "update"}));
}

TEST_F(LifecycleTest, StartsFollowTheScenesClassOrderThenSceneOrder) {
    open("StartOrder");
    Probe::log().clear();
    step();
    // Starts are grouped by class, both Y before both X, and follow scene order within a class.
    // Updates ignore the grouping and run in plain scene order: X1, Y1, X2, Y2.
    EXPECT_EQ(Probe::log(), (Lines{"Y1.start", "Y2.start", "X1.start", "X2.start", "X1.update", "Y1.update",
                                   "X2.update", "Y2.update"}));
}

// Writes through the pointer one frame later, so the flag must outlive the routine.
static Routine setAfterAFrame(bool* flag) {
    co_await waitFrame();
    *flag = true;
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndNothingElseReachesTheObject) {
    open("Destruction");
    step();
    auto& killer = component<Destroyer>("/Killer");
    Probe& victim = component("/Victim");
    // Handles are taken before the destroy because they can be asked afterwards whether the target
    // is gone; the plain reference to the victim must not be used after that step.
    Handle<GameObject> victimObject(&object("/Victim"));
    Handle<GameObject> childObject(&object("/Victim/VictimChild"));
    Handle<Probe> childProbe(&component("/Victim/VictimChild"));
    bool routineStepped = false;
    victim.startRoutine(setAfterAFrame(&routineStepped));
    victim.invoke("ping", 0);  // due in the very frame of the destroy
    Probe::log().clear();

    killer.armed = true;
    step();
    EXPECT_TRUE(killer.targetStillThere) << "a destroyed object lives until the end of the frame";
    EXPECT_FALSE(victimObject);
    EXPECT_FALSE(childObject);
    EXPECT_FALSE(childProbe);
    EXPECT_FALSE(routineStepped);
    // There is no update and no ping here: once marked for destruction, the victim misses the rest
    // of the frame's calls, even those already due.
    EXPECT_EQ(Probe::eventsOf("Victim"), (Lines{"onDisable", "onDestroy"}));
    EXPECT_EQ(Probe::eventsOf("VictimChild"), (Lines{"onDisable", "onDestroy"}));
    EXPECT_EQ(Probe::eventsOf("Witness"), (Lines{"update"}));
}

TEST_F(LifecycleTest, FrameRunsUpdatesRoutinesDelayedCallsLateUpdatesRenderThenDestructions) {
    for (auto [p, name] : {std::pair{FramePhase::Input, "input"}, std::pair{FramePhase::Physics, "physics"},
                           std::pair{FramePhase::Render, "render"}, std::pair{FramePhase::EndOfFrame, "endOfFrame"}})
        engine.phase(p).connectForever([name = std::string(name)](double) { Probe::log().push_back(name); });
    open("FrameOrder");
    step();
    // The first frame held the start that launches the routine and the delayed call. Clearing here
    // leaves one settled frame to compare.
    Probe::log().clear();
    component<FrameOrderProbe>("/Clock").destroyVictim = true;
    step();
    EXPECT_EQ(Probe::log(), (Lines{"input", "physics", "update", "routine", "delayed", "lateUpdate", "render",
                                   "Victim.onDisable", "Victim.onDestroy", "endOfFrame"}));
}

TEST_F(LifecycleTest, MakingTheFirstRootPersistentInAwakeStillAwakesTheRootsAfterIt) {
    open("KeepFirst");
    // Making a root persistent moves it out of the scene being loaded, so the roots behind it
    // shift while they are being awakened. Next is the one a walk by position would skip.
    EXPECT_EQ(Probe::log(), (Lines{"Next.awake", "Next.onEnable", "Last.awake", "Last.onEnable"}));
    step();
    EXPECT_TRUE(object("/Next").isLive());
    EXPECT_EQ(Probe::eventsOf("Next"), (Lines{"awake", "onEnable", "start", "update"}));
}

TEST_F(LifecycleTest, SecondCopyThatDestroysItselfInAwakeNeverReachesItsOtherComponents) {
    std::vector<std::string> played;
    // Each entry is scene name and clip, so the expected "DontDestroyOnLoad:theme" also shows that
    // the object had already moved when its music began. The callback holds a reference to a
    // local, hence the disconnect before the checks.
    sl::Connection listener = AudioSource::started().connect(
        [&](AudioSource& source, const std::string& clip) { played.push_back(source.gameObject()->scene()->name() + ":" + clip); });

    open("SingletonA");
    step(2);
    Handle<Singleton> kept = Singleton::instance();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->gameObject()->scene(), &engine.persistentScene());

    open("SingletonB");
    step(3);
    listener.disconnect();

    EXPECT_EQ(played, (Lines{"DontDestroyOnLoad:theme"})) << "only the first copy plays";
    EXPECT_TRUE(Probe::eventsOf("MusicB").empty()) << "the copy's later components get no call at all";
    EXPECT_EQ(engine.findLive(Singleton::staticClass()).size(), 1u);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Singleton::instance(), kept);
    auto* music = kept->getComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->timesStarted(), 1);
    const Lines a = Probe::eventsOf("MusicA");
    EXPECT_EQ(std::count(a.begin(), a.end(), "awake"), 1);
    EXPECT_EQ(std::count(a.begin(), a.end(), "onDisable"), 0);
    EXPECT_EQ(Probe::eventsOf("Level").front(), "awake");
    EXPECT_EQ(Probe::eventsOf("Menu").back(), "onDestroy");
}

TEST_F(LifecycleTest, ObjectDestroyedInAwakeDuringALoadIsGoneWhenThatFrameEnds) {
    open("SingletonA");
    step();
    // No step follows: open runs just the frame in which the scene loads, and the copy must be
    // gone by the end of it.
    open("SingletonB");
    ASSERT_TRUE(Singleton::instance());
    EXPECT_EQ(World::find("/Music"), Singleton::instance()->gameObject())
        << "the copy that destroyed itself is still in the scene a frame later";
}

// Throws from the steps its fields name.
class Thrower : public Component {
    SL_COMPONENT(Thrower)
public:
    void awake() override {
        if (inAwake) throw std::runtime_error("broken awake");
    }
    void update() override {
        if (inUpdate) throw std::runtime_error("broken update");
    }
    bool inAwake = false;
    bool inUpdate = false;
};
SL_REGISTER_COMPONENT(Thrower)
void Thrower::reflect(ClassBuilder<Thrower>& c) {}

TEST_F(LifecycleTest, ComponentThatThrowsIsReportedAndTheFrameGoesOn) {
    open("Lifecycle");
    step();
    GameObject& a = object("/A");
    auto* t = a.addComponent<Thrower>();
    // The fixture collects every error line logged, so earlier ones are dropped to make the count
    // below exact.
    errors.clear();
    t->inUpdate = true;
    Probe::log().clear();
    step(2);
    // Two frames give two reports: a component that throws is neither disabled nor removed, and is
    // called again in the next frame.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Thrower"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("broken update"), std::string::npos) << errors[0];
    EXPECT_EQ(Probe::eventsOf("B"), (Lines{"update", "update"}));

    errors.clear();
    auto* child = object("/B").addChild(std::make_unique<GameObject>("Late"));
    child->addComponent<Probe>();
    // Built apart from its object because adding a component to a live object awakens it at once;
    // the flag has to be set before that.
    auto thrower = std::make_unique<Thrower>();
    thrower->inAwake = true;
    child->addComponent(std::move(thrower));
    EXPECT_EQ(errors.size(), 1u);
    // The Probe was added first and had its calls before the throw; the failure beside it adds no
    // onDisable.
    EXPECT_EQ(Probe::eventsOf("Late"), (Lines{"awake", "onEnable"}));
}

}  // namespace sl::test
