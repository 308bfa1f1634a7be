/*
 * Checks shared materials from JSON file to drawn batch. The fixture writes a small asset tree and
 * starts an engine over it; the tests then look materials up by name, load scenes whose renderers
 * refer to them, and compare error texts. A material changed through one lookup has to show up in
 * the renderers, the built view and the console, because they hold the same object. Failures are
 * followed outwards too, from the material file's own message to the scene loader's message
 * wrapped round it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/Console.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/SceneSwitcher.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/RenderCommands.h"
#include "render/SceneView.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Two roads wearing the shared "road" material, a box with its own texture, a camera.
constexpr const char* kRoadScene = R"({
  "name": "Roads",
  "objects": [
    { "name": "Cam", "position": [0, 5, -20], "components": [ { "class": "Camera" } ] },
    { "name": "Road1", "components": [ { "class": "MeshRenderer", "fields": {
        "shape": "box", "size": [12, 1, 20], "color": [0.3, 0.3, 0.3, 1], "material": "road" } } ] },
    { "name": "Road2", "position": [0, 0, 20], "components": [ { "class": "MeshRenderer", "fields": {
        "shape": "box", "size": [12, 1, 20], "material": "road" } } ] },
    { "name": "Crate", "position": [3, 1, 0], "components": [ { "class": "MeshRenderer", "fields": {
        "shape": "box", "color": [1, 0, 0, 1], "texture": "crate" } } ] }
  ]
})";

// An engine over its own asset root, so the materials of one test are not another's.
class MaterialTest : public ::testing::Test {
protected:
    // The process id and the test's name make the folder unique, so test processes running side by
    // side do not write over each other's assets.
    fs::path root = fs::temp_directory_path() /
                    ("material_test_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine> engine;

    // Process ids are reused, so a folder left by a crashed run could have this very name; it is
    // cleared first. The files are written before the engine is created over them.
    void SetUp() override {
        fs::remove_all(root);
        write("Materials/road.json", R"({"color": [0.9, 0.9, 1, 1], "texture": "road/asphalt", "tiling": 6})");
        write("Scenes/build.json", R"({"scenes": ["Roads"]})");
        write("Scenes/Roads.json", kRoadScene);
        engine = std::make_unique<Engine>(Engine::Options{root.string(), true});
    }
    // The engine goes before the folder it was opened on.
    void TearDown() override {
        engine.reset();
        fs::remove_all(root);
    }

    // Creates the folders on the way and replaces a file that exists. The temporary stream closes
    // at the end of its statement, so the text is on disk before the caller's next line reads it.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // A frame is run after the load request, before the objects are looked up. The ASSERTs return
    // from this helper alone: on failure the test is marked failed but its body goes on after the
    // call.
    void openRoads() {
        std::string error;
        ASSERT_TRUE(engine->scenes().setBuildList((root / "Scenes").string(), error)) << error;
        engine->scenes().load("Roads", true);
        engine->runFrame(engine->frameSeconds());
        ASSERT_NE(World::find("/Road1"), nullptr);
    }
    // The error of loading a scene whose one object holds these MeshRenderer fields.
    std::string sceneError(const std::string& fields) {
        // The text after the fields closes, in turn, the component, its list, the object, the
        // object list and the scene. The same file is overwritten on each call, so a test can go
        // through many bad field sets.
        write("Scenes/Bad.json", R"({"name": "Bad", "objects": [ { "name": "Road", "components": [
            { "class": "MeshRenderer", "fields": )" + fields + "} ] } ] }");
        std::string error;
        EXPECT_EQ(SceneLoader::load((root / "Scenes/Bad.json").string(), "Bad", error), nullptr);
        return error;
    }
    // Dereferences without checking, so the path must name a live object that has a MeshRenderer.
    // The reference lasts no longer than that component.
    static MeshRenderer& renderer(const std::string& path) { return *World::find(path)->getComponent<MeshRenderer>(); }
};

// Equal pointers show that the second lookup made no new material. That is also why the edited
// file is not seen afterwards: the name is already loaded, so the texture stays "road/asphalt".
TEST_F(MaterialTest, LoadsOnceAndIsSharedByReference) {
    const auto road = Material::find("road");
    EXPECT_EQ(Material::find("road"), road);
    EXPECT_EQ(road->name(), "road");
    EXPECT_EQ(road->mainTexture(), "road/asphalt");
    EXPECT_FLOAT_EQ(road->color().b, 1.0f);
    EXPECT_FLOAT_EQ(road->color().r, 0.9f);
    EXPECT_FLOAT_EQ(road->tiling(), 6.0f);
    // Read once: editing the file later does not change the loaded material.
    write("Materials/road.json", R"({"texture": "road/dirt"})");
    EXPECT_EQ(Material::find("road")->mainTexture(), "road/asphalt");

    // Fields left out keep their defaults; names may have folders.
    write("Materials/props/plain.json", "{}");
    const auto plain = Material::find("props/plain");
    EXPECT_EQ(plain->mainTexture(), "");
    EXPECT_FLOAT_EQ(plain->color().g, 1.0f);
    EXPECT_FLOAT_EQ(plain->tiling(), 0.0f);
}

// The name "bad" is used again in every round, so a remembered failure would show up here as the
// first round's message turning up in the second.
TEST_F(MaterialTest, BadDataNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"color": "red"})", R"(bad.json: field "color": expected colour)"},
        {R"({"color": [1, 0]})", R"(bad.json: field "color": expected colour)"},
        {R"({"texture": 3})", R"(bad.json: field "texture": expected texture name, got an integer 3)"},
        {R"({"tiling": -2})", R"(bad.json: field "tiling": expected number of 0 or more)"},
        {R"({"shine": 1})", R"(bad.json: field "shine": unknown field)"},
        {"[1, 2]", "bad.json: expected an object, got a list"},
        {R"({"color": )", "bad.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        write("Materials/bad.json", c.text);
        try {
            Material::find("bad");
            // Reached only when find returns normally. An exception of another type is not caught
            // below and fails the test through the framework.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const MaterialError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
    // A failed load is not remembered: once the file is right, the material loads.
    write("Materials/bad.json", R"({"texture": "fixed"})");
    EXPECT_EQ(Material::find("bad")->mainTexture(), "fixed");
}

// Two different refusals: "missing" is a well-formed name whose file cannot be read, while the
// names in the list break the naming rule itself. The message tells them apart, which matters for
// "/etc/passwd", a file that may well exist and be readable.
TEST_F(MaterialTest, AMissingFileOrAnUnsafeNameIsRefused) {
    EXPECT_THAT([] { Material::find("missing"); },
                ::testing::ThrowsMessage<MaterialError>(HasSubstr("no material \"missing\": cannot read")));
    for (const char* name : {"", "../road", "/etc/passwd", "road/", "a//b", "road.json", "sp ace"})
        EXPECT_THAT([name] { Material::find(name); },
                    ::testing::ThrowsMessage<MaterialError>(HasSubstr("a name is letters")))
            << name;
}

TEST_F(MaterialTest, ChangingTheSharedTextureReachesEveryRendererWearingIt) {
    openRoads();
    MeshRenderer& road1 = renderer("/Road1");
    MeshRenderer& road2 = renderer("/Road2");
    // The rest of the test depends on this: both scene fields said "road" and must have led to one
    // object.
    ASSERT_EQ(road1.material(), road2.material());
    EXPECT_EQ(road1.texture(), "road/asphalt");
    EXPECT_FLOAT_EQ(road1.color().r, 0.9f);  // the material's colour, not the renderer's own

    Material::find("road")->setMainTexture("road/cobbles");
    EXPECT_EQ(road1.texture(), "road/cobbles");
    EXPECT_EQ(road2.texture(), "road/cobbles");
    EXPECT_EQ(renderer("/Crate").texture(), "crate");  // its own texture, untouched

    // The frame draws both roads in one tiled batch with the new texture.
    const SceneView view = SceneView::build(*engine, 16.0f / 9);
    // The two roads have the same size and take texture and tiling from the material, so they meet
    // under one key; 6 is the tiling in road.json. The texture is the one set a moment ago, so a
    // view still using "road/asphalt" would have no such batch.
    const MeshKey roads{MeshShape::Box, {12, 1, 20}, "road/cobbles", 6, nullptr};
    ASSERT_EQ(view.batches.count(roads), 1u);
    EXPECT_EQ(view.batches.at(roads).size(), 2u);

    // Taking the material off brings back the renderer's own look.
    road1.setMaterial(nullptr);
    // Road1's scene fields give a colour with red 0.3 but no texture or tiling, so those two fall
    // back to empty and 0. While the material was on, red read 0.9.
    EXPECT_EQ(road1.texture(), "");
    EXPECT_FLOAT_EQ(road1.color().r, 0.3f);
    EXPECT_FLOAT_EQ(road1.tiling(), 0.0f);
}

// The scene loader puts the object path, component and field in front of whatever went wrong. For
// an unknown or ill-formed name, the material's own message follows.
TEST_F(MaterialTest, SceneFieldErrorsNameTheObjectAndTheField) {
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"({"material": "nope"})", R"(object /Road, component MeshRenderer: field "material": no material "nope": cannot read)"},
        {R"({"material": 4})", R"(object /Road, component MeshRenderer: field "material": expected material, got an integer 4)"},
        {R"({"material": "../road"})", R"(object /Road, component MeshRenderer: field "material": material "../road": a name is)"},
    };
    for (const Case& c : cases) EXPECT_THAT(sceneError(c.fields), HasSubstr(c.message)) << c.fields;

    // Two fields are named in one message: first the scene's "material", then the file's "tiling".
    // The full path stands between them, so the expected text is built from root.
    write("Materials/bad.json", R"({"tiling": "wide"})");
    EXPECT_THAT(sceneError(R"({"material": "bad"})"),
                HasSubstr(R"(object /Road, component MeshRenderer: field "material": )" + (root / "Materials/bad.json").string() +
                          R"(: field "tiling": expected number of 0 or more)"));

    // null is no material.
    write("Scenes/Plain.json", R"({"name": "Plain", "objects": [ { "name": "Road", "components": [
        { "class": "MeshRenderer", "fields": {"material": null} } ] } ] })");
    std::string error;
    EXPECT_NE(SceneLoader::load((root / "Scenes/Plain.json").string(), "Plain", error), nullptr) << error;
}

// Reads through a component field to the material's texture, and tells four failures apart: a
// material field holding nothing, a field of another type, a field that does not exist, and a path
// without a field.
TEST_F(MaterialTest, ConsoleGetTextureReadsTheMaterialInAField) {
    openRoads();
    std::ostringstream out;
    Console console(*engine, out);
    console.install(RenderCommands::layer());
    auto run = [&](const std::string& line) {
        // Emptied before each command, so the returned text is that command's reply alone and can
        // be compared whole, newline included.
        out.str("");
        console.execute(line);
        return out.str();
    };
    EXPECT_EQ(run("get texture /Road1.material"), "ok \"road/asphalt\"\n");
    // Changed through the shared object and then read through the other road, so the reply shows
    // the current texture and not the one the scene was loaded with.
    Material::find("road")->setMainTexture("road/dirt");
    EXPECT_EQ(run("get texture /Road2.material"), "ok \"road/dirt\"\n");
    EXPECT_EQ(run("get texture /Crate.material"), "err get texture: /Crate.material holds no material\n");
    EXPECT_THAT(run("get texture /Road1.texture"), HasSubstr("err get texture: /Road1.texture is a text, not a material"));
    EXPECT_THAT(run("get texture /Road1.shine"), HasSubstr("err get texture: no component of /Road1 has a field shine"));
    EXPECT_THAT(run("get texture /Road1"), HasSubstr("err get texture:"));
}

}  // namespace
}  // namespace sl::test
