// Scene objects: the hierarchy's active state, look-ups, and handles that empty
// when their target is destroyed.
#include "EngineFixture.h"

#include "core/ClassBuilder.h"

namespace sl::test {

// Looks for another object of its scene from its awake, as game code does.
class Seeker : public Component {
    SL_COMPONENT(Seeker)
public:
    void awake() override {
        // Both results are stored during awake, so a test can see what the look-ups gave at that
        // moment, not what they would give after the load.
        found = World::findFirst<ProbeB>();
        tagged = Engine::get().findLiveWithTag("Goal").size();
    }
    ProbeB* found = nullptr;
    size_t tagged = 0;
};
SL_REGISTER_COMPONENT(Seeker)
void Seeker::reflect(ClassBuilder<Seeker>& c) {}

class ObjectTest : public EngineFixture {};

TEST_F(ObjectTest, ActiveInHierarchyNeedsTheObjectAndEveryParentActive) {
    open("Stage");
    GameObject& parent = object("/Parent");
    GameObject& child = object("/Parent/Child");
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(child.path(), "/Parent/Child");
    EXPECT_TRUE(child.activeInHierarchy());

    parent.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(child.isLive());

    // Switched off while the parent is already off. Switching the parent back on must then leave
    // the child inactive, as its own flag now says no.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_TRUE(parent.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(object("/Hidden").activeInHierarchy());
}

TEST_F(ObjectTest, HandlesEmptyAtTheEndOfTheFrameOfTheDestroyNotBefore) {
    open("Stage");
    step();
    Handle<GameObject> parent(&object("/Parent"));
    Handle<GameObject> child(&object("/Parent/Child"));
    Handle<Probe> childProbe(&component("/Parent/Child"));
    Handle<Probe> other(&component("/First"));

    // Called between frames, so the object stays pending and its handles stay full until the end
    // of the next step. The child and its probe go with the parent, though only the parent was
    // named.
    World::destroy(*parent);
    EXPECT_TRUE(parent);
    EXPECT_TRUE(childProbe);
    EXPECT_TRUE(parent->isPendingDestroy());
    step();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(childProbe);
    EXPECT_TRUE(parent == nullptr);
    EXPECT_TRUE(other);
    EXPECT_EQ(World::find("/Parent"), nullptr);
    EXPECT_EQ(Probe::eventsOf("Parent").back(), "onDestroy");
}

TEST_F(ObjectTest, ObjectAddedAtRuntimeJoinsTheLifecycle) {
    open("Stage");
    step();
    Probe::log().clear();
    auto made = std::make_unique<GameObject>("Made");
    // The two objects join in opposite order: Made gets its probe before it enters the scene, Sub
    // enters first and gets its probe while live. Both must end up with the same four calls.
    made->addComponent<Probe>();
    // Ownership moves to the scene, so the returned pointer is what the test keeps using.
    GameObject* root = engine.activeScene().addRoot(std::move(made));
    GameObject* sub = object("/First").addChild(std::make_unique<GameObject>("Sub"));
    sub->addComponent<Probe>();
    EXPECT_TRUE(root->isLive());
    step();
    EXPECT_EQ(Probe::eventsOf("Made"), (std::vector<std::string>{"awake", "onEnable", "start", "update"}));
    EXPECT_EQ(Probe::eventsOf("Sub"), (std::vector<std::string>{"awake", "onEnable", "start", "update"}));
}

TEST_F(ObjectTest, FindFirstIsTheFirstLiveComponentInSceneOrder) {
    open("Lookup");
    EXPECT_EQ(engine.findFirst<ProbeB>(), &component<ProbeB>("/Live1"));
    EXPECT_EQ(World::findFirst<ProbeB>(), &component<ProbeB>("/Live1"));
    EXPECT_EQ(engine.findLive(ProbeB::staticClass()).size(), 2u);

    object("/Live1").setActive(false);
    EXPECT_EQ(engine.findFirst<ProbeB>(), &component<ProbeB>("/Live2"));
    // The answers reveal the scene order Off, Shelf/Nested, Live2. Each object switched on here
    // stands before the current answer and replaces it, so the order of activation does not
    // matter.
    object("/Shelf").setActive(true);
    EXPECT_EQ(engine.findFirst<ProbeB>(), &component<ProbeB>("/Shelf/Nested"));
    object("/Off").setActive(true);
    EXPECT_EQ(engine.findFirst<ProbeB>(), &component<ProbeB>("/Off"));

    // Exact class: a ProbeB is no answer to Probe, and the other way round.
    EXPECT_EQ(engine.findFirst<Probe>(), &component<Probe>("/Plain"));
    // Live1 is already off, so this leaves no live ProbeB, and the look-up answers null even
    // though Plain still carries a Probe.
    for (auto* o : {&object("/Off"), &object("/Shelf"), &object("/Live2")}) o->setActive(false);
    EXPECT_EQ(engine.findFirst<ProbeB>(), nullptr);
}

// Every object of a scene is there for the awake of any of them, whatever their order.
TEST_F(ObjectTest, AwakeFindsObjectsLaterInTheSameScene) {
    open("AwakeLookup");
    auto& seeker = component<Seeker>("/Seeker");
    // Checked without a step: awake has already run by the time open returns.
    EXPECT_EQ(seeker.found, &component<ProbeB>("/Target"));
    EXPECT_EQ(seeker.tagged, 1u);
}

TEST_F(ObjectTest, FindByTagListsLiveObjectsOnly) {
    open("Stage");
    // Comparing whole vectors checks the order of the result as well as its members.
    EXPECT_EQ(engine.findLiveWithTag("Actor"), (std::vector<GameObject*>{&object("/First"), &object("/Second")}));
    object("/First").setActive(false);
    EXPECT_EQ(engine.findLiveWithTag("Actor"), (std::vector<GameObject*>{&object("/Second")}));
}

// A parent of many children finds them through an index: it must answer as a search
// in order would, the first of a name first, through renames, additions and removals.
TEST(ChildLookupTest, ManyChildrenAreFoundAsASearchInOrderWouldFindThem) {
    for (const size_t count : {size_t(3), size_t(40)}) {  // below and above the index's threshold
        GameObject parent("Parent");
        std::vector<GameObject*> kids;
        for (size_t i = 0; i < count; ++i)
            kids.push_back(parent.addChild(std::make_unique<GameObject>("Kid" + std::to_string(i % (count - 1)))));
        // The last one shares the first one's name.
        EXPECT_EQ(parent.findRelative("Kid0"), kids[0]) << count;
        EXPECT_EQ(parent.findRelative("Kid1"), kids[1]) << count;
        EXPECT_EQ(parent.findRelative("Nobody"), nullptr) << count;

        kids[1]->setName("Renamed");
        EXPECT_EQ(parent.findRelative("Renamed"), kids[1]) << count;
        EXPECT_EQ(parent.findRelative("Kid1"), nullptr) << count;

        GameObject* late = parent.addChild(std::make_unique<GameObject>("Late"));
        EXPECT_EQ(parent.findRelative("Late"), late) << count;
        GameObject* again = parent.addChild(std::make_unique<GameObject>("Late"));
        EXPECT_EQ(parent.findRelative("Late"), late) << count << ": a later child of a name comes after";
        parent.detachChild(late);
        EXPECT_EQ(parent.findRelative("Late"), again) << count;

        auto gone = parent.detachChild(kids[0]);
        EXPECT_EQ(parent.findRelative("Kid0"), kids.back()) << count << ": the other of that name";
        gone.reset();
        parent.findRelative("Kid2");  // the index made again without the one that went
        kids.back()->setName("Last");
        EXPECT_EQ(parent.findRelative("Kid0"), nullptr) << count;
        EXPECT_EQ(parent.findRelative("Last/.."), &parent) << count;
    }
}

}  // namespace sl::test
