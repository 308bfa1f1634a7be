// The scene loader: every kind of fault in scene data gives one error naming the
// file, the object and the field, and no scene; good data gives exactly the objects,
// fields and references it describes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/ClassBuilder.h"
#include "core/SceneLoader.h"

namespace sl::test {

// Holds one field of each kind the scene data can set.
class Holder : public Component {
    SL_COMPONENT(Holder)
public:
    int count = 0;
    float ratio = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{0};
    Color tint;
    Handle<GameObject> target;
    Handle<GameObject> sibling;
    Handle<Probe> probe;
    std::vector<int> numbers;
    std::vector<Handle<GameObject>> targets;
    std::vector<Handle<Probe>> probes;
    int counter = 0;  // runtime state, not scene data
};
SL_REGISTER_COMPONENT(Holder)
void Holder::reflect(ClassBuilder<Holder>& c) {
    // The names given here are the keys that scene data uses. counter is registered as state, so
    // scene data that sets it is refused, as the StateField.json case expects.
    c.field("count", &Holder::count)
        .field("ratio", &Holder::ratio)
        .field("flag", &Holder::flag)
        .field("label", &Holder::label)
        .field("offset", &Holder::offset)
        .field("tint", &Holder::tint)
        .field("target", &Holder::target)
        .field("sibling", &Holder::sibling)
        .field("probe", &Holder::probe)
        .field("numbers", &Holder::numbers)
        .field("targets", &Holder::targets)
        .field("probes", &Holder::probes)
        .state("counter", &Holder::counter);
}

class SceneLoaderTest : public EngineFixture {};

struct FaultCase {
    const char* file;                   // in invalid/
    std::vector<std::string> mentions;  // the error must name each
};

// GoogleTest finds this overload by argument-dependent lookup and prints the file name for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.file; }

class SceneFaultTest : public EngineFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SceneFaultTest, GivesOneErrorNamingFileObjectAndFieldAndNoScene) {
    const FaultCase& c = GetParam();
    std::string error;
    // The loader is called directly, not through open(), so the returned pointer and the error
    // text can be checked without an opened scene.
    auto scene = SceneLoader::load(std::string(SL_TEST_SCENES_DIR) + "/invalid/" + c.file, "Case", error);
    EXPECT_EQ(scene, nullptr);
    EXPECT_FALSE(error.empty());
    // Each mention is searched as plain text, so a name listed with its quotes, such as "count",
    // must appear quoted in the message too.
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "no " << m << " in: " << error;
    EXPECT_TRUE(errors.empty()) << "the loader reports through its result only";
    EXPECT_TRUE(Probe::log().empty()) << "nothing of a refused scene runs";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFaultTest,
    ::testing::Values(
        FaultCase{"NoSuchFile.json", {"NoSuchFile.json"}},
        FaultCase{"InvalidJson.json", {"InvalidJson.json", "JSON"}},
        FaultCase{"NumberTooLarge.json", {"NumberTooLarge.json", "JSON", "1e999"}},
        FaultCase{"UnknownClass.json", {"UnknownClass.json", "/Root/Thing", "NoSuchClass"}},
        FaultCase{"UnknownField.json", {"UnknownField.json", "/Root", "Holder", "\"colour\""}},
        FaultCase{"IntGivenText.json", {"IntGivenText.json", "/Root", "Holder", "\"count\"", "integer"}},
        FaultCase{"ListGivenNumber.json", {"ListGivenNumber.json", "/Root", "Holder", "\"numbers\"", "list"}},
        FaultCase{"VectorOfTwo.json", {"VectorOfTwo.json", "/Root", "Holder", "\"offset\"", "vector"}},
        FaultCase{"DanglingReference.json", {"DanglingReference.json", "/Root", "Holder", "\"target\"", "Nowhere"}},
        FaultCase{"DanglingInList.json", {"DanglingInList.json", "/Root", "Holder", "\"targets\"", "/Nowhere"}},
        FaultCase{"MissingComponent.json",
                  {"MissingComponent.json", "/Root", "Holder", "\"probe\"", "/Other", "Probe"}},
        FaultCase{"UnknownObjectKey.json", {"UnknownObjectKey.json", "/Root/Child", "\"size\""}},
        // The including file and object, so that the broken include can be found.
        FaultCase{"IncludeMissing.json", {"IncludeMissing.json", "/Level", "\"include\"", "Pieces/Missing.json"}},
        FaultCase{"IncludeCycle.json", {"Pieces/Loop.json", "/Ring/Loop", "include"}},
        FaultCase{"ChildrenTwice.json", {"ChildrenTwice.json", "/Level1", "\"childrenFile\"", "not both"}},
        FaultCase{"StateField.json", {"StateField.json", "/Root", "Holder", "\"counter\""}},
        FaultCase{"IncludeOverrideWrongType.json",
                  {"IncludeOverrideWrongType.json", "/Crate 2", "Holder", "\"count\"", "integer"}},
        FaultCase{"BindingUnknownOperation.json",
                  {"BindingUnknownOperation.json", "/Canvas/Button", "Button", "\"onClick\"", "nope"}},
        FaultCase{"BindingWrongArgument.json",
                  {"BindingWrongArgument.json", "/Canvas/Button", "Button", "\"onClick\"", "hit"}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // A test name may hold only letters, digits and underscores, so the file name is cut at
        // its first dot: NoSuchFile.json gives NoSuchFile.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST_F(SceneLoaderTest, ScenesFileMustMatchItsBuildListName) {
    std::string error;
    // The name stated inside Beta.json doesn't match the one asked for, Gamma, so the load fails
    // and the error has to point at the "name" key.
    EXPECT_EQ(SceneLoader::load(std::string(SL_TEST_SCENES_DIR) + "/Beta.json", "Gamma", error), nullptr);
    EXPECT_NE(error.find("\"name\""), std::string::npos) << error;
}

class LoadedSceneTest : public SceneLoaderTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test here starts from a freshly
    // opened scene and can change it freely.
    LoadedSceneTest() { open("Loader"); }
};

TEST_F(LoadedSceneTest, ObjectKeysAndPlainFieldsAreSet) {
    GameObject& root = object("/Root");
    EXPECT_EQ(root.tag(), "Base");
    EXPECT_EQ(root.localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(root.localEulerAngles(), Vec3(0, 90, 0));
    EXPECT_EQ(root.localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(object("/Other").activeSelf());
    EXPECT_EQ(object("/Other").tag(), "Untagged");

    auto& h = component<Holder>("/Root");
    EXPECT_EQ(h.count, 42);
    EXPECT_FLOAT_EQ(h.ratio, 0.25f);
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.label, "root");
    EXPECT_EQ(h.offset, Vec3(1.5f, -2, 3));
    // The expected alpha is a byte in the 0 to 255 range turned into a float: 128 / 255 is about
    // 0.502.
    EXPECT_EQ(h.tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(h.numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(h.counter, 0);
}

TEST_F(LoadedSceneTest, ReferencesResolveAbsoluteRelativeAndToComponents) {
    auto& h = component<Holder>("/Root");
    EXPECT_EQ(h.target.get(), &object("/Root/Child"));
    // /Other is inactive, as the test above checks, and references to it resolve all the same.
    EXPECT_EQ(h.sibling.get(), &object("/Other"));
    EXPECT_EQ(h.probe.get(), &component("/Root/Child"));
    ASSERT_EQ(h.targets.size(), 3u);
    EXPECT_EQ(h.targets[0].get(), &object("/Root/Child"));
    EXPECT_EQ(h.targets[1].get(), &object("/Other"));
    EXPECT_EQ(h.targets[2].get(), &object("/Root/Child/Grandchild"));
    ASSERT_EQ(h.probes.size(), 2u);
    EXPECT_EQ(h.probes[0].get(), &component("/Root/Child"));
    EXPECT_EQ(h.probes[1].get(), &component("/Other"));

    auto& child = component<Holder>("/Root/Child");
    EXPECT_EQ(child.sibling.get(), &object("/Root/Brother"));
    EXPECT_EQ(child.target.get(), &object("/Root"));
    // A Handle<Probe> also takes a derived class: the component found here is a ProbeB.
    EXPECT_EQ(child.probe.get(), &component<ProbeB>("/Root/Child/Grandchild"));
}

TEST_F(LoadedSceneTest, IncludedPiecesTakeTheIncludingObjectsOverrides) {
    // This copy is the baseline for /Crate 2 below: count is 1 here and 7 there, the position (1,
    // 1, 1) here and (5, 0, 0) there, while the tag is Prop in both.
    GameObject& plain = object("/Crate");
    EXPECT_EQ(plain.tag(), "Prop");
    EXPECT_EQ(plain.localPosition(), Vec3(1, 1, 1));
    auto& plainHolder = component<Holder>("/Crate");
    EXPECT_EQ(plainHolder.count, 1);
    EXPECT_EQ(plainHolder.target.get(), &object("/Crate/Lid"));
    // An object of an included piece may also refer to something outside the piece, here /Root in
    // the including scene.
    EXPECT_EQ(plainHolder.sibling.get(), &object("/Root"));

    GameObject& crate = object("/Crate 2");
    EXPECT_EQ(crate.tag(), "Prop");
    EXPECT_EQ(crate.localPosition(), Vec3(5, 0, 0));
    auto& h = component<Holder>("/Crate 2");
    EXPECT_EQ(h.count, 7);
    EXPECT_EQ(h.label, "crate");
    EXPECT_EQ(h.target.get(), &object("/Crate 2/Lid")) << "a piece's references stay inside its own copy";
    // The including object's own child comes after the piece's children, so Lid keeps index 0 and
    // Extra gets 1.
    ASSERT_EQ(crate.childCount(), 2u);
    EXPECT_EQ(crate.child(0)->name(), "Lid");
    EXPECT_EQ(crate.child(1)->name(), "Extra");
}

TEST_F(LoadedSceneTest, EnabledFlagAndStartOrderComeFromTheSceneData) {
    Probe& off = component("/Root");
    EXPECT_FALSE(off.enabled());
    // A lower rank starts earlier, and the rank goes by class: ProbeB is 0 and Probe 1, so the one
    // ProbeB starts ahead of the Probes in the check at the end.
    EXPECT_EQ(engine.activeScene().startRank("ProbeB"), 0);
    EXPECT_EQ(engine.activeScene().startRank("Probe"), 1);
    EXPECT_EQ(engine.activeScene().startRank("Holder"), 2);

    Probe::log().clear();
    step();
    std::vector<std::string> starts;
    for (auto& line : Probe::log())
        if (line.ends_with(".start")) starts.push_back(line);
    // Grandchild holds the ProbeB and comes first, then the Probes follow. The probe on /Root is
    // disabled and /Other is inactive, so neither starts. Lines carry the object's name and not
    // its path, which is why the Lids of the two crates look alike.
    EXPECT_EQ(starts, (std::vector<std::string>{"Grandchild.start", "Child.start", "Lid.start", "Lid.start"}));
}

// The including object's fields replace the piece's, references included: what the
// piece pointed at no longer matters.
TEST_F(SceneLoaderTest, IncludeOverrideReplacesThePiecesReferences) {
    std::string error;
    auto scene = SceneLoader::load(std::string(SL_TEST_SCENES_DIR) + "/OverrideReferences.json", "OverrideReferences",
                                   error);
    ASSERT_NE(scene, nullptr) << error;
    auto* h = scene->find("/Pointer")->getComponent<Holder>();
    EXPECT_EQ(h->target.get(), scene->find("/Pointer/Slot"));
    // The override replaces the list as a whole: just its two entries remain, and nothing of the
    // piece's list is left in front or behind.
    ASSERT_EQ(h->targets.size(), 2u);
    EXPECT_EQ(h->targets[0].get(), scene->find("/Pointer/Slot"));
    EXPECT_EQ(h->targets[1].get(), scene->find("/Root"));
}

// A longer list replacing a piece's list of references: the piece's pending entries
// must not write into the freed old list. Run apart, so that a crash fails this test
// only (an address-sanitizer build reports the bad write).
TEST_F(SceneLoaderTest, IncludeOverrideWithALongerListOfReferencesIsMemorySafe) {
    const std::string file = std::string(SL_TEST_SCENES_DIR) + "/ListOverride.json";
    // EXPECT_EXIT runs the block in a child process and passes only if that exits with code 0 and
    // prints "loaded" to stderr. Inside, _Exit ends the child at once, without running
    // destructors, so the exit code depends on the load and the checks alone. A wrong result
    // prints the loader's error and exits with 1.
    EXPECT_EXIT(
        {
            std::string error;
            auto scene = SceneLoader::load(file, "ListOverride", error);
            const bool ok = scene && scene->find("/Longer")->getComponent<Holder>()->targets.size() == 5 &&
                            scene->find("/Longer")->getComponent<Holder>()->targets[2].get() == scene->find("/Shorter") &&
                            scene->find("/Shorter")->getComponent<Holder>()->targets.empty();
            std::fprintf(stderr, "%s\n", ok ? "loaded" : ("wrong: " + error).c_str());
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "loaded");
}

// A level kept in a file of its own is built when it is first switched on, and not
// before: references into it wait until then.
class LaterChildrenTest : public SceneLoaderTest {
protected:
    // The step lets the level that is shown from the start run its first frame, so its probe
    // events are in the log when a test begins.
    LaterChildrenTest() {
        open("LaterLevels");
        step();
    }
    // The dot ends the name, so "Start" matches "Start.awake" but not a line from an object named
    // "Starter".
    bool probeRan(const std::string& who) {
        for (auto& line : Probe::log())
            if (line.starts_with(who + ".")) return true;
        return false;
    }
};

TEST_F(LaterChildrenTest, ALevelIsBuiltWhenSwitchedOnAndReferencesIntoItThenHold) {
    GameObject& level = object("/Levels/Level1");
    auto& loader = component<Holder>("/Loader");
    EXPECT_EQ(level.childCount(), 0u) << "an inactive level is not built";
    // A handle into an unbuilt level reads as null; the same handle is read again after the build.
    EXPECT_EQ(loader.target.get(), nullptr);
    EXPECT_EQ(loader.targets[0].get(), nullptr);
    EXPECT_EQ(loader.targets[3].get(), &object("/Levels/Shown/Start")) << "one switched on in the file is built at load";
    EXPECT_TRUE(probeRan("Start")) << "the level shown from the start ran";
    // The shown level has a Start too and the log knows names only, so its lines must go before
    // those of Level1 are checked.
    Probe::log().clear();

    // Building happens inside setActive(): the children and the references are checked right after
    // it, with no step between.
    level.setActive(true);
    ASSERT_EQ(level.childCount(), 3u);
    EXPECT_EQ(level.child(0)->name(), "Start");
    EXPECT_EQ(level.child(2)->name(), "Crate") << "pieces are found from the level's own file";
    // loader was filled in when the scene was opened; the handles it got then now find the new
    // objects without being set again.
    EXPECT_EQ(loader.targets[0].get(), &object("/Levels/Level1/Start"));
    EXPECT_EQ(loader.target.get(), &object("/Levels/Level1/Road"));
    EXPECT_EQ(loader.targets[1].get(), nullptr) << "other levels stay unbuilt";
    auto& road = component<Holder>("/Levels/Level1/Road");
    EXPECT_EQ(road.target.get(), &object("/Loader"));
    EXPECT_EQ(road.sibling.get(), &object("/Levels/Level1/Start"));
    EXPECT_EQ(road.count, 3);
    // awake and onEnable come with the switch itself. start isn't there yet, since no frame has
    // run since.
    EXPECT_EQ(Probe::eventsOf("Start"), (std::vector<std::string>{"awake", "onEnable"}));
    EXPECT_TRUE(errors.empty());

    // Switched off and on again, it is the same level, not a second copy.
    level.setActive(false);
    level.setActive(true);
    // A second build would add the three children again and make six.
    EXPECT_EQ(level.childCount(), 3u);

    EXPECT_EQ(loader.sibling.get(), &object("/Levels/Level1/Start")) << "another path to the same object";

    // Handles made before the build read empty once their object is gone, whichever
    // path they were made by.
    GameObject* start = loader.targets[0].get();
    World::destroy(*start);
    step();
    EXPECT_EQ(loader.targets[0].get(), nullptr);
    EXPECT_EQ(loader.sibling.get(), nullptr);
}

struct BrokenLevelCase {
    const char* level;
    std::vector<std::string> mentions;
};

void PrintTo(const BrokenLevelCase& c, std::ostream* os) { *os << c.level; }

class BrokenLevelTest : public LaterChildrenTest, public ::testing::WithParamInterface<BrokenLevelCase> {};

// A broken level is reported when it is built, with its file, object and field, and
// is left with none of its objects: nothing of it runs, and nothing refers into it.
TEST_P(BrokenLevelTest, IsReportedWhenBuiltAndLeftEmpty) {
    const BrokenLevelCase& c = GetParam();
    // Without this, the Start of the level shown from the beginning would make probeRan("Start")
    // true below.
    Probe::log().clear();
    GameObject& level = object(std::string("/Levels/") + c.level);
    level.setActive(true);
    // A failed build doesn't undo the switch: the object stays active, only without children.
    EXPECT_TRUE(level.activeSelf());
    EXPECT_EQ(level.childCount(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    for (const auto& m : c.mentions) EXPECT_NE(errors[0].find(m), std::string::npos) << "no " << m << " in: " << errors[0];
    auto& loader = component<Holder>("/Loader");
    EXPECT_EQ(loader.targets[1].get(), nullptr);
    EXPECT_EQ(loader.targets[2].get(), nullptr);
    EXPECT_FALSE(probeRan("Start"));
    EXPECT_FALSE(probeRan("Road"));
    step(2);
    // Switching off and on would start another build if the failure weren't remembered, and the
    // count would go to 2.
    level.setActive(false);
    level.setActive(true);
    EXPECT_EQ(errors.size(), 1u) << "reported once";
}

// The level names hold letters only, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Levels, BrokenLevelTest,
    ::testing::Values(
        BrokenLevelCase{"WrongField", {"LaterLevels/WrongField.json", "/Levels/WrongField/Road", "Holder", "\"count\""}},
        BrokenLevelCase{"NoStart", {"LaterLevels/NoStart.json", "/Levels/NoStart", "\"Start\"", "no such object"}},
        BrokenLevelCase{"Missing", {"LaterLevels/Missing.json", "/Levels/Missing", "cannot be read"}},
        BrokenLevelCase{"NotAList", {"LaterLevels/NotAList.json", "/Levels/NotAList", "list"}}),
    [](const ::testing::TestParamInfo<BrokenLevelCase>& info) { return std::string(info.param.level); });

}  // namespace sl::test
