// Model files (coloured parts in a small data file) and the renderer that merges them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/SceneSwitcher.h"
#include "core/World.h"
#include "render/MeshBuilder.h"
#include "render/ModelFile.h"
#include "render/ModelRenderer.h"
#include "render/SceneView.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Camera at the origin looking along +z; the model under /World, and one under a hidden /Hidden.
constexpr const char* kScene = R"({
  "name": "Models",
  "objects": [
    { "name": "Cam", "components": [ { "class": "Camera" } ] },
    { "name": "Crate", "position": [0, 0, 10], "components": [ { "class": "MeshRenderer", "fields": { "shape": "box" } } ] },
    { "name": "World", "components": [ { "class": "ModelRenderer", "fields": { "model": "world" } } ] },
    { "name": "Hidden", "active": false, "components": [ { "class": "ModelRenderer", "fields": { "model": "missing" } } ] }
  ]
})";

// Two red boxes side by side ahead, a blue cylinder ahead, a red box far behind the camera.
constexpr const char* kWorld = R"({"groups": [
  {"shape": "box", "color": [1, 0, 0, 1], "parts": [2, 2, 2, 0, 0, 20, 0, 0, 0,  2, 4, 2, 5, 0, 20, 0, 90, 0,
                                                    1, 1, 1, 0, 0, -1000, 0, 0, 0]},
  {"shape": "cylinder", "color": [0, 0, 1, 1], "parts": [1, 6, 1, -5, 0, 30, 90, 0, 0]}
]})";

class ModelTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() /
                    ("model_test_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine> engine;
    std::vector<std::string> errors;
    sl::Connection logHook;

    void SetUp() override {
        fs::remove_all(root);
        write("Models/world.json", kWorld);
        write("Scenes/build.json", R"({"scenes": ["Models"]})");
        write("Scenes/Models.json", kScene);
        engine = std::make_unique<Engine>(Engine::Options{root.string(), true});
        logHook = DebugLog::lines().connect([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        std::string error;
        ASSERT_TRUE(engine->scenes().setBuildList((root / "Scenes").string(), error)) << error;
        engine->scenes().load("Models", true);
        engine->runFrame(engine->frameSeconds());
    }
    void TearDown() override {
        logHook.disconnect();
        engine.reset();
        fs::remove_all(root);
    }
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    static const ModelRenderer& model(const std::string& path) { return *World::find(path)->getComponent<ModelRenderer>(); }
};

TEST_F(ModelTest, PartsMergeByColourAndRegionInPlace) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto& pieces = model("/World").pieces();
    // The two near red boxes are one mesh; the far one and the blue cylinder (at x = -5)
    // lie in other regions. Each vertex keeps its part's colour.
    ASSERT_EQ(pieces.size(), 3u);
    const size_t box = MeshBuilder::box(Vec3(1)).vertices.size();
    size_t redNear = 0;
    for (const auto& p : pieces) {
        ASSERT_EQ(p.mesh->colors.size(), p.mesh->vertices.size());
        EXPECT_FALSE(p.seeThrough);
        if (p.mesh->colors[0] == glm::vec4(0, 0, 1, 1)) {
            // Laid on its side (pitched 90 degrees): 6 long along z, centred at z = 30.
            EXPECT_NEAR(p.min.z, 27, 1e-4);
            EXPECT_NEAR(p.max.z, 33, 1e-4);
            EXPECT_NEAR(p.max.y, 0.5, 1e-4);
        } else if (p.min.z > 0) {
            ++redNear;
            EXPECT_EQ(p.mesh->vertices.size(), 2 * box);
            EXPECT_NEAR(p.min.x, -1, 1e-4);  // the first at the origin's x
            EXPECT_NEAR(p.max.x, 6, 1e-4);   // the second at x = 5, 2 wide
            EXPECT_NEAR(p.max.y, 2, 1e-4);   // 4 high
            EXPECT_EQ(p.mesh->colors.back(), glm::vec4(1, 0, 0, 1));
        } else {
            EXPECT_NEAR(p.max.z, -999.5, 1e-3);
        }
    }
    EXPECT_EQ(redNear, 1u);
}

TEST_F(ModelTest, TheViewDrawsPiecesAfterTheRenderersAndCullsThoseBehind) {
    const SceneView v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(v.culled, 1u);  // the far red box, behind the camera
    ASSERT_EQ(v.batches.size(), 3u);
    auto it = v.batches.begin();
    EXPECT_EQ(it->first.drawOrder, 0);  // the crate first
    EXPECT_EQ(it->first.ownMesh, nullptr);
    ++it;
    const float first = it->first.drawOrder;
    ASSERT_NE(it->first.ownMesh, nullptr);
    EXPECT_EQ(it->first.ownMesh->colors.at(0), glm::vec4(1, 0, 0, 1));  // the nearer piece before the farther
    EXPECT_EQ(it->second.at(0).color, glm::vec4(1));  // the colours are the vertices'
    ++it;
    EXPECT_GT(it->first.drawOrder, first);
    EXPECT_EQ(it->first.ownMesh->colors.at(0), glm::vec4(0, 0, 1, 1));

    // Switched off, or under an inactive object, a model draws nothing; the hidden one
    // is never even read, so its missing file is no error yet.
    World::find("/World")->getComponent<ModelRenderer>()->setEnabled(false);
    EXPECT_EQ(SceneView::build(*engine, 16.0f / 9).batches.size(), 1u);
    EXPECT_TRUE(errors.empty());
    World::find("/Hidden")->setActive(true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("ModelRenderer on /Hidden: no model \"missing\": cannot read"));
    EXPECT_TRUE(model("/Hidden").pieces().empty());
}

TEST_F(ModelTest, BadDataIsRefusedWholeWithTheFileAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"groups": )", "m.json: not valid JSON"},
        {"[]", R"(m.json: expected an object with one field, "groups", a list)"},
        {R"({"groups": [], "scale": 2})", R"(expected an object with one field)"},
        {R"({"groups": [3]})", "m.json: group 1: expected an object, got an integer"},
        {R"({"groups": [{"shape": "strip"}]})", R"(group 1: "shape" must be box, cylinder, sphere or plane)"},
        {R"({"groups": [{"shape": "cone"}]})", R"("shape" must be box)"},
        {R"({"groups": [{"colour": [1, 1, 1]}]})", R"(group 1: unknown field "colour")"},
        {R"({"groups": [{}, {"color": "red"}]})", "group 2: expected colour"},
        {R"({"groups": [{"parts": [1, 2, 3]}]})", R"("parts" must be a list of numbers, nine a part)"},
        {R"({"groups": [{"parts": [1, 1, 1, 0, 0, 0, 0, 0, "x"]}]})", "expected number"},
        {R"({"groups": [{"parts": [1, -1, 1, 0, 0, 0, 0, 0, 0]}]})", "part 1: a size below 0"},
        {R"({"groups": [{"parts": [1, 1, 1, 1e39, 0, 0, 0, 0, 0]}]})", "is too large"},
        {R"({"groups": [{"parts": [1, 1, 1, 2e5, 0, 0, 0, 0, 0]}]})", "is out of range"},
    };
    for (const Case& c : cases) {
        std::vector<ModelGroup> groups(1);
        std::string error;
        EXPECT_FALSE(ModelFile::parse(c.text, "m.json", groups, error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
        EXPECT_TRUE(groups.empty()) << c.text;
    }
    // More parts than a model may hold.
    std::string many = R"({"groups": [{"parts": [)";
    for (size_t i = 0; i <= ModelFile::kMaxParts; ++i) many += std::string(i ? "," : "") + "1,1,1,0,0,0,0,0,0";
    std::vector<ModelGroup> groups;
    std::string error;
    EXPECT_FALSE(ModelFile::parse(many + "]}]}", "m.json", groups, error));
    EXPECT_THAT(error, HasSubstr("more than 50000 parts"));
}

TEST_F(ModelTest, NamesStayInsideTheModelsFolder) {
    for (const char* name : {"", "../world", "/etc/passwd", "a//b", "world.json", "sp ace"}) {
        std::vector<ModelGroup> groups;
        std::string error;
        EXPECT_FALSE(ModelFile::load(root.string(), name, groups, error)) << name;
        EXPECT_THAT(error, HasSubstr("a name is letters")) << name;
    }
    std::vector<ModelGroup> groups;
    std::string error;
    EXPECT_TRUE(ModelFile::load(root.string(), "world", groups, error)) << error;
    EXPECT_EQ(groups.size(), 2u);
}

}  // namespace
}  // namespace sl::test
