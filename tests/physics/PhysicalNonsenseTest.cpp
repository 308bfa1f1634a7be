// Physical nonsense in scene data (no mass, a box of no size, a number beyond a
// float) is refused at load naming the file, the object and the field: the same data
// made a dropped body's position NaN. The console's `set` keeps the same rules.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "core/ClassInfo.h"
#include "core/SceneLoader.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"

namespace sl::test {
namespace {

// Writes small scene files holding one bad physics value each and checks that the loader returns
// no scene and an error that says where the fault is. Each table entry supplies the component list
// of the falling body and the words its error must contain; the fixture wraps that list in a
// complete scene with a ground box. Two further tests use the same fixture to show that sensible
// values load and simulate, and that setting a field through its class information applies the
// same limits.
struct Nonsense {
    const char* label;
    const char* components;  // the JSON list of a falling body's components
    std::vector<std::string> mentions;
};

// GoogleTest finds this by argument lookup and shows the label in its messages in place of the
// struct's raw bytes.
void PrintTo(const Nonsense& c, std::ostream* os) { *os << c.label; }

// Gives each test its own temporary directory, so tests running at the same time cannot overwrite
// each other's scene file.
class NonsenseSceneTest : public PhysicsFixture {
protected:
    NonsenseSceneTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sl-nonsense-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // string holds the real directory name only after the call.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
    }
    ~NonsenseSceneTest() override {
        // The overload that takes an error code does not throw on a failed removal, which matters
        // inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Puts the component list into the scene text as it stands, so it must be a valid JSON array.
    // The ground's top is at 0.5 and the body starts at 3. The stream is a temporary that closes
    // at the end of its statement, so the file is complete before its path is returned.
    std::string write(const std::string& components) {
        const std::string file = (dir_ / "Nonsense.json").string();
        std::ofstream(file) << R"({"objects": [{"name": "Ground", "components": [{"class": "BoxCollider",
            "fields": {"size": [20, 1, 20]}}]}, {"name": "Body", "position": [0, 3, 0], "components": )"
                            << components << "}]}";
        return file;
    }

private:
    std::filesystem::path dir_;
};

// Adds the table parameter in a separate class, so the plain tests can use the fixture without
// one.
class PhysicalNonsenseTest : public NonsenseSceneTest, public ::testing::WithParamInterface<Nonsense> {};

TEST_P(PhysicalNonsenseTest, IsRefusedNamingFileObjectAndField) {
    const Nonsense& c = GetParam();
    const std::string file = write(c.components);
    std::string error;
    EXPECT_EQ(SceneLoader::load(file, "Nonsense", error), nullptr);
    // A match at position 0 means the message starts with the file's path.
    EXPECT_EQ(error.rfind(file, 0), 0u) << error;
    EXPECT_NE(error.find("object /Body"), std::string::npos) << error;
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "no " << m << " in: " << error;
}

// Every case has one faulty field and leaves the others at their defaults. 1e39 is a valid double
// but lies beyond the largest float, about 3.4e38. A drag of -60 is the worst case for a 1/60
// step: the divisor 1 + drag * step becomes 1 - 1 = 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicalNonsenseTest,
    ::testing::Values(Nonsense{"MassZero",
                               R"([{"class": "BoxCollider"}, {"class": "Rigidbody", "fields": {"mass": 0}}])",
                               {"Rigidbody", "\"mass\"", "more than 0"}},
                      Nonsense{"MassNegative",
                               R"([{"class": "BoxCollider"}, {"class": "Rigidbody", "fields": {"mass": -1}}])",
                               {"Rigidbody", "\"mass\"", "more than 0"}},
                      Nonsense{"MassBeyondAFloat",
                               R"([{"class": "BoxCollider"}, {"class": "Rigidbody", "fields": {"mass": 1e39}}])",
                               {"Rigidbody", "\"mass\"", "too large"}},
                      Nonsense{"DragNegative",
                               R"([{"class": "BoxCollider"}, {"class": "Rigidbody", "fields": {"drag": -60}}])",
                               {"Rigidbody", "\"drag\"", "0 or more"}},
                      Nonsense{"BoxSizeZero",
                               R"([{"class": "BoxCollider", "fields": {"size": [1, 0, 1]}}, {"class": "Rigidbody"}])",
                               {"BoxCollider", "\"size\"", "more than 0"}},
                      Nonsense{"BoxSizeNegative",
                               R"([{"class": "BoxCollider", "fields": {"size": [-1, 1, 1]}}, {"class": "Rigidbody"}])",
                               {"BoxCollider", "\"size\"", "more than 0"}},
                      Nonsense{"SphereRadiusZero",
                               R"([{"class": "SphereCollider", "fields": {"radius": 0}}, {"class": "Rigidbody"}])",
                               {"SphereCollider", "\"radius\"", "more than 0"}},
                      Nonsense{"CapsuleHeightNegative",
                               R"([{"class": "CapsuleCollider", "fields": {"height": -1}}, {"class": "Rigidbody"}])",
                               {"CapsuleCollider", "\"height\"", "more than 0"}},
                      Nonsense{"CapsuleRadiusZero",
                               R"([{"class": "CapsuleCollider", "fields": {"radius": 0}}, {"class": "Rigidbody"}])",
                               {"CapsuleCollider", "\"radius\"", "more than 0"}},
                      Nonsense{
                          "CentreBeyondAFloat",
                          R"([{"class": "BoxCollider", "fields": {"center": [0, 1e39, 0]}}, {"class": "Rigidbody"}])",
                          {"BoxCollider", "\"center\"", "too large"}}),
    [](const ::testing::TestParamInfo<Nonsense>& info) { return std::string(info.param.label); });

// Sound values of the same fields load, and the body falls onto the ground.
TEST_F(NonsenseSceneTest, SensibleValuesLoadAndTheBodyStaysFinite) {
    // Small but legal values: a light body and a drag of exactly 0, which the "0 or more" rule
    // must let through.
    const std::string file = write(R"([{"class": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
        {"class": "Rigidbody", "fields": {"mass": 0.01, "drag": 0}}])");
    std::string error;
    auto scene = SceneLoader::load(file, "Nonsense", error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    step(120);
    const Vec3 p = object("/Body").position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The ground's top at 0.5 plus half of the 0.5 box gives 0.75. The fall of 2.25 units takes
    // about 41 of the 120 frames.
    EXPECT_NEAR(p.y, 0.75f, 0.1f);
}

TEST_F(NonsenseSceneTest, SettingAFieldKeepsTheSameRule) {
    GameObject& body = spawn("Box", Vec3(0, 3, 0), [](GameObject& o) {
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>();
    });
    Component& rigidbody = *body.getComponent<Rigidbody>();
    // Goes through the field's description and not setMass(), because the rule is checked when a
    // field is set by name.
    const FieldInfo& mass = *rigidbody.classInfo().field("mass");
    // set() returns the reason for a refusal, and an empty string when the value was taken.
    for (float nonsense : {0.0f, -1.0f})
        EXPECT_EQ(mass.set(&rigidbody, Value(nonsense)), "must be more than 0") << nonsense;
    // Too large for a float, so it is turned down as a number before the "more than 0" rule has a
    // say.
    EXPECT_EQ(mass.set(&rigidbody, Value(1e39)), "expected number");
    // The refused values left the mass at its starting value of 1.
    EXPECT_EQ(mass.get(&rigidbody).format(), "1");
    EXPECT_EQ(mass.set(&rigidbody, Value(2.5f)), "");
    EXPECT_EQ(mass.get(&rigidbody).format(), "2.5");
}

}  // namespace
}  // namespace sl::test
