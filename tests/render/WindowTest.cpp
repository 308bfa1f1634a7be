#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/TestGl.h"
#include "RenderScene.h"
#include "XvfbSuite.h"
#include "automation/Console.h"
#include "core/DebugLog.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/RenderCommands.h"
#include "render/Renderer.h"
#include "render/TouchCommands.h"
#include "render/Window.h"
#include "store/ProgressStore.h"
#include "store/Store.h"
#include "ui/UiInput.h"

namespace sl::test {
namespace {

struct Pixel {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Pixel at(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool redAt(int x, int y) const {
        const Pixel p = at(x, y);
        return p.r > 120 && p.g < 50 && p.b < 50;
    }
    size_t count(bool (Picture::*is)(int, int) const) const {
        size_t n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += (this->*is)(x, y);
        return n;
    }
    size_t redCount() const { return count(&Picture::redAt); }
    bool whiteAt(int x, int y) const {
        const Pixel p = at(x, y);
        return p.r > 240 && p.g > 240 && p.b > 240;
    }
    bool tintedAt(int x, int y) const {
        const Pixel p = at(x, y);
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 8;
    }
};

class WindowTest : public sl::test::XvfbSuite<WindowTest> {
protected:
    static void SetUpTestSuite() {
        if (testingOnGles()) useMesaGles30();
        XvfbSuite::SetUpTestSuite();
    }
    void SetUp() override {
        if (!displayReady("the window tests need it")) return;
        engine = openRedBox(false);
        std::string error;
        renderer = Renderer::create(*engine, error, 1280, 720, testingOnGles() ? GlApi::Es : GlApi::Desktop);
        ASSERT_NE(renderer, nullptr) << error;
        EXPECT_EQ(renderer->glErrors(), 0u) << "after set-up";
        renderer->checkGlErrorsEveryFrame(true);
    }
    void TearDown() override {
        if (renderer) {
            EXPECT_EQ(renderer->glErrors(), expectedGlErrors) << "GL errors are in the log";
        }
        renderer.reset();
        engine.reset();
    }

    Picture shoot() {
        const std::string path = (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + ".png")).string();
        std::string error;
        EXPECT_TRUE(renderer->screenshot(path, error)) << error;
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
        std::remove(path.c_str());
        if (!data) {
            ADD_FAILURE() << "the PNG does not read back: " << stbi_failure_reason();
            return p;
        }
        p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
        stbi_image_free(data);
        return p;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    size_t expectedGlErrors = 0;
};


TEST_F(WindowTest, OpensAtItsSizeAndRunsFrames) {
    EXPECT_EQ(renderer->window().pixelSize(), glm::ivec2(1280, 720));
    EXPECT_FALSE(renderer->glRendererName().empty());
    // The context is the one asked for: ES 3.0 exactly, as a phone's, or desktop GL.
    EXPECT_EQ(renderer->glVersion().rfind(gles30Version, 0) == 0, testingOnGles()) << renderer->glVersion();
    EXPECT_EQ(Renderer::current(), renderer.get());
    for (int i = 0; i < 3; ++i) engine->runFrame(engine->frameSeconds());
    EXPECT_EQ(renderer->lastFrame().drawCalls, 4u);  // sky, box, ground, shadow
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(WindowTest, RedBoxInTheMiddleSkyInTheTopCorners) {
    const Picture p = shoot();
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    EXPECT_TRUE(p.redAt(640, 360));
    for (int x : {0, 1279}) {  // the top of the gradient: blue
        const Pixel sky = p.at(x, 0);
        EXPECT_GT(sky.b, 200) << "x " << x;
        EXPECT_LT(sky.r, 30) << "x " << x;
    }
    // Right below the box its contact shadow darkens the grey ground.
    const Pixel ground = p.at(640, 700), shaded = p.at(640, 430);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, ground.r + ground.g + ground.b);
}

TEST_F(WindowTest, TheWindowCarriesTheTitleTheAppGives) {
    renderer.reset();
    std::string error;
    renderer = Renderer::create(*engine, error, 320, 200, testingOnGles() ? GlApi::Es : GlApi::Desktop, "A Title");
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(renderer->window().id())), "A Title");
}

// The window starts without the compose table, but what the game starts later (a link
// opener) gets the environment as it was, the player's own compose file included.
TEST_F(WindowTest, TheComposeFileIsLeftAsItWasForWhatTheGameStarts) {
    for (const char* given : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        renderer.reset();
        if (given) ::setenv("XCOMPOSEFILE", given, 1);
        else ::unsetenv("XCOMPOSEFILE");
        std::string error;
        renderer = Renderer::create(*engine, error, 320, 200, testingOnGles() ? GlApi::Es : GlApi::Desktop);
        ASSERT_NE(renderer, nullptr) << error;
        const char* after = std::getenv("XCOMPOSEFILE");
        if (given) EXPECT_STREQ(after, given);
        else EXPECT_EQ(after, nullptr) << after;
    }
    ::unsetenv("XCOMPOSEFILE");
}

// 400x700: a 400x225 landscape band from y 237, black above and below.
TEST_F(WindowTest, AnUprightWindowShowsTheSceneInACentredBandBetweenBlackBars) {
    renderer.reset();
    std::string error;
    renderer = Renderer::create(*engine, error, 400, 700);
    ASSERT_NE(renderer, nullptr) << error;
    const Picture p = shoot();
    ASSERT_EQ(p.width, 400);
    ASSERT_EQ(p.height, 700);
    for (int y : {0, 236, 462, 699})
        for (int x : {0, 200, 399}) {
            const Pixel bar = p.at(x, y);
            EXPECT_EQ(bar.r + bar.g + bar.b, 0) << x << "," << y;
        }
    EXPECT_TRUE(p.redAt(200, 237 + 112)) << "the box in the middle of the band";
    for (int x : {0, 399}) EXPECT_GT(p.at(x, 237).b, 200) << "the sky along the band's top, x " << x;
}

TEST_F(WindowTest, SwitchingTheRendererOffRemovesTheBox) {
    ASSERT_GT(shoot().redCount(), 1000u);
    componentOn<MeshRenderer>("/Box").setEnabled(false);
    EXPECT_EQ(shoot().redCount(), 0u);
    componentOn<MeshRenderer>("/Box").setEnabled(true);
    EXPECT_GT(shoot().redCount(), 1000u);
}

TEST_F(WindowTest, ASwitchedOffCameraHandsOverToTheOther) {
    componentOn<Camera>("/Main").setEnabled(false);
    const Picture p = shoot();
    const Pixel corner = p.at(0, 0);  // the backup camera's yellow sky
    EXPECT_GT(corner.r, 200);
    EXPECT_GT(corner.g, 200);
    EXPECT_LT(corner.b, 30);
    EXPECT_EQ(p.redCount(), 0u);  // it looks away from the box
}

TEST_F(WindowTest, ConsoleWritesAScreenshot) {
    std::ostringstream out;
    Console console(*engine, out);
    console.install(RenderCommands::layer());
    const auto path = std::filesystem::temp_directory_path() / ("render_console_" + std::to_string(::getpid()) + ".png");
    console.execute("screenshot " + path.string());
    EXPECT_EQ(out.str(), "ok\n");
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    stbi_image_free(data);
    std::filesystem::remove(path);

    out.str("");
    console.execute("screenshot /no/such/folder/shot.png");
    EXPECT_EQ(out.str(), "err screenshot: cannot write /no/such/folder/shot.png\n");
}

// The open progress store, by any of its names, and what is not a file are never
// written over; a good file still is.
TEST_F(WindowTest, ScreenshotNeverReplacesTheStoreOrWhatIsNotAFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("render_store_" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder");
    const std::string store = (dir / "progress.db").string();
    auto progress = ProgressStore::open(store);
    ASSERT_EQ(progress->problem(), "");
    Store::use(progress.get());
    progress->setInt("Coins", 7);
    ASSERT_TRUE(progress->flush());  // the writer copies it into the file: the bytes below hold from here on
    fs::create_symlink(store, dir / "link.db");
    const auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytesOf(store);

    std::ostringstream out;
    Console console(*engine, out);
    console.install(RenderCommands::layer());
    const auto run = [&](const std::string& target) {
        out.str("");
        console.execute("screenshot " + target);
        return out.str();
    };
    for (const std::string& target : {store, store + "-wal", store + "-shm", store + "-journal",
                                      (dir / "link.db").string(), (dir / "." / "progress.db").string()})
        EXPECT_EQ(run(target),
                  "err screenshot: " + target + " is the progress store; a screenshot never replaces it\n");
    for (const std::string& target : {(dir / "folder").string(), std::string("/dev/full")})
        EXPECT_EQ(run(target), "err screenshot: " + target + " is not a regular file\n");
    EXPECT_EQ(run((dir / "shot.png").string()), "ok\n");
    EXPECT_TRUE(fs::is_regular_file(dir / "shot.png"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));

    EXPECT_EQ(bytesOf(store), before);
    EXPECT_EQ(progress->getInt("Coins"), 7);
    Store::use(nullptr);
    progress.reset();
    EXPECT_EQ(ProgressStore::open(store)->getInt("Coins"), 7) << "the store reads back whole";
    fs::remove_all(dir);
}

TEST_F(WindowTest, EveryPresentedFrameIsTimedAndTheConsoleReportsIt) {
    renderer->frameTimes().take();
    for (int i = 0; i < 5; ++i) engine->runFrame(engine->frameSeconds());
    ASSERT_TRUE(renderer->firstPresent());
    std::ostringstream out;
    Console console(*engine, out);
    console.install(RenderCommands::layer());
    console.execute("get frame-times");
    const auto times = nlohmann::json::parse(out.str().substr(3));
    EXPECT_EQ(times["frames"], 5);
    EXPECT_GT(times["work-median-ms"].get<double>(), 0);
    EXPECT_GE(times["interval-p99-ms"].get<double>(), times["interval-median-ms"].get<double>());
    out.str("");
    console.execute("get frame-times");  // taken: empty again
    EXPECT_EQ(nlohmann::json::parse(out.str().substr(3))["frames"], 0);

    out.str("");
    console.execute("get renderer-info");
    const auto info = nlohmann::json::parse(out.str().substr(3));
    EXPECT_EQ(info["renderer"], renderer->glRendererName());
    const double shown = std::chrono::duration<double>(renderer->firstPresent()->time_since_epoch()).count();
    EXPECT_DOUBLE_EQ(info["first-present-s"].get<double>(), shown);

    out.str("");
    const auto start = std::chrono::steady_clock::now();
    console.execute("play 0.25");
    EXPECT_EQ(out.str(), "ok\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

// Frames paced across commands: a command that comes at once still waits for its
// frame's due time, and each presented frame shows in the samples, which share their
// record with get frame-times.
TEST_F(WindowTest, PlayFramesKeepsItsScheduleFromOneCommandToTheNext) {
    std::ostringstream out;
    Console console(*engine, out);
    console.install(RenderCommands::layer());
    console.execute("get frame-samples");
    out.str("");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) console.execute("play-frames 2");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(out.str(), "ok\nok\nok\n");
    // Six frames on one schedule: five periods at least between the first and the last.
    EXPECT_GE(elapsed, std::chrono::duration<double>(5 * engine->frameSeconds()));
    out.str("");
    console.execute("get frame-samples");
    const auto samples = nlohmann::json::parse(out.str().substr(3));
    // Each picture goes up on the next frame's due time: the sixth is still held.
    EXPECT_EQ(samples["work-ms"].size(), 5u);
    EXPECT_EQ(samples["interval-ms"].size(), 4u) << "the gap before the first is left out";
    for (const auto& ms : samples["work-ms"]) EXPECT_GT(ms.get<double>(), 0);
    out.str("");
    console.execute("play-frames 1");
    console.execute("get frame-samples");
    const auto next = nlohmann::json::parse(out.str().substr(out.str().find('\n') + 4));
    EXPECT_EQ(next["work-ms"].size(), 1u) << "the held picture goes up on the next command's first due time";
    out.str("");
    console.execute("get frame-times");
    EXPECT_EQ(nlohmann::json::parse(out.str().substr(3))["frames"], 0) << "taken already";
    out.str("");
    console.execute("play-frames 0");
    EXPECT_EQ(out.str().rfind("err play-frames: ", 0), 0u) << out.str();
}

// Shown before any frame has run: it counts as the first present, is not a timed
// frame, and the frames after it are timed as before.
TEST_F(WindowTest, TheFirstPictureGoesUpBeforeAnyFrameWithoutBeingTimed) {
    ASSERT_FALSE(renderer->firstPresent());
    renderer->showFirstPicture();
    ASSERT_TRUE(renderer->firstPresent());
    const auto shown = *renderer->firstPresent();
    EXPECT_EQ(renderer->frameTimes().take().frames, 0u);
    for (int i = 0; i < 3; ++i) engine->runFrame(engine->frameSeconds());
    renderer->showFirstPicture();  // too late: nothing changes
    EXPECT_EQ(*renderer->firstPresent(), shown);
    EXPECT_EQ(renderer->frameTimes().take().frames, 3u);
}

// Every variant of the lit program builds and draws: with and without a texture, lit
// by contact shadows or by the shadow map.
TEST_F(WindowTest, EveryLitVariantDrawsTheBox) {
    std::vector<std::string> errors;
    sl::Connection logId = DebugLog::lines().connect([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    struct Case {
        const char* texture;
        ShadowKind shadows;
    };
    for (const Case& c : {Case{"", ShadowKind::Contact}, Case{"no-such-texture", ShadowKind::Contact},
                          Case{"", ShadowKind::Map}, Case{"no-such-texture", ShadowKind::Map}}) {
        componentOn<MeshRenderer>("/Box").setTexture(c.texture);  // missing: drawn with the white texel
        componentOn<Light>("/Sun").setShadows(c.shadows);
        EXPECT_GT(shoot().redCount(), 1000u) << "texture \"" << c.texture << "\", map " << (c.shadows == ShadowKind::Map);
    }
    logId.disconnect();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// With a shadow map the sun's shadow falls away from the box along the light, where
// contact shadows leave the ground lit; the box itself still draws.
TEST_F(WindowTest, TheShadowMapDarkensTheGroundTheBoxHidesFromTheSun) {
    const SceneView view = SceneView::build(*engine, 1280.0f / 720);
    // Where the ray from the sun over the box's upper edge nearest the camera meets the ground.
    const Vec3 edge(0.6f, 1.7f, -0.7f);
    const Vec3 ground = edge - view.toLight * (edge.y / view.toLight.y);
    const glm::vec4 clip = view.viewProjection * glm::vec4(ground, 1);
    const int x = int((clip.x / clip.w * 0.5f + 0.5f) * 1280), y = int((0.5f - clip.y / clip.w * 0.5f) * 720);
    ASSERT_TRUE(x >= 0 && x < 1280 && y >= 0 && y < 720) << x << "," << y;

    const Picture contact = shoot();
    componentOn<Light>("/Sun").setShadows(ShadowKind::Map);
    const Picture mapped = shoot();
    ASSERT_FALSE(contact.redAt(x, y)) << "the spot is behind the box: " << x << "," << y;
    const Pixel lit = contact.at(x, y), shaded = mapped.at(x, y);
    EXPECT_LT(shaded.r + shaded.g + shaded.b + 30, lit.r + lit.g + lit.b) << x << "," << y;
    EXPECT_GT(mapped.redCount(), 1000u);
}

// Glyphs are stored as coverage only; they must draw in the text's colour with the
// coverage as alpha, not as the bare texels (red or black blocks).
TEST_F(WindowTest, TextDrawsInItsColourShapedByItsGlyphs) {
    engine->scenes().load("Label", true);
    engine->runFrame(engine->frameSeconds());
    const Picture p = shoot();
    EXPECT_GT(p.count(&Picture::whiteAt), 5000u);
    EXPECT_EQ(p.count(&Picture::tintedAt), 0u) << "white on black has no colour";
    // Across the word, between and inside the letters, the background shows.
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
        if (p.whiteAt(x, 360)) last = x, first = first < 0 ? x : first;
    ASSERT_GE(first, 0) << "no text across the middle";
    int dark = 0;
    for (int x = first; x <= last; ++x) dark += p.at(x, 360).r < 20;
    EXPECT_GT(dark, 100) << "the glyphs draw as blocks";
}

// At half scale the 3D view is drawn at a quarter of the pixels and scaled up, but the
// UI on top is drawn at the window's own size: its solid glyph pixels are exactly those
// of the full-size frame, while the 3D part's edges are not.
TEST_F(WindowTest, AScaledFrameDrawsItsUiAtFullSize) {
    engine->scenes().load("LabelOverBox", true);
    engine->runFrame(engine->frameSeconds());
    renderer->renderScale().fix(1.0);
    const Picture full = shoot();
    renderer->renderScale().fix(0.5);
    const Picture half = shoot();
    ASSERT_EQ(half.width, 1280);
    ASSERT_EQ(half.height, 720);
    size_t glyphs = 0, glyphsMoved = 0, sceneDiffers = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const bool white = full.whiteAt(x, y);
            glyphs += white;
            glyphsMoved += white != half.whiteAt(x, y);
            const Pixel a = full.at(x, y), b = half.at(x, y);
            sceneDiffers += y > 250 && std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
    EXPECT_GT(glyphs, 5000u);
    EXPECT_EQ(glyphsMoved, 0u) << "the text was drawn at another size";
    EXPECT_GT(sceneDiffers, 50u) << "the 3D view was not drawn at half size";
    EXPECT_TRUE(half.redAt(640, 400)) << "the box is where it was";
    EXPECT_GT(half.redCount(), full.redCount() * 9 / 10);

    // The console reads and fixes it; a scale it would not take changes nothing.
    std::ostringstream out;
    Console console(*engine, out);
    console.install(RenderCommands::layer());
    for (const auto& [line, answer] : {std::pair{"get render-scale", "ok 0.5"}, std::pair{"set render-scale 0.75", "ok"},
                                       std::pair{"get render-scale", "ok 0.75"},
                                       std::pair{"set render-scale 0.3", "err set render-scale: the scale must be auto or from 0.5 to 1, not 0.3"},
                                       std::pair{"get render-scale", "ok 0.75"}, std::pair{"set render-scale auto", "ok"},
                                       std::pair{"get render-scale", "ok 1"}}) {
        out.str("");
        console.execute(line);
        EXPECT_EQ(out.str(), std::string(answer) + "\n") << line;
    }

    // Left to itself on a CPU rasteriser, long frames leave the full size alone (a smaller
    // picture would cost it more); where drops can pay they lower the scale, and a
    // screenshot is still drawn at full size.
    renderer->renderScale().fix(std::nullopt);
    auto longFrames = [&] {
        for (size_t i = 0; i < RenderScaleController::windowFrames * RenderScaleController::overToDrop; ++i)
            renderer->renderScale().add(0.1, 1.0 / 60);
    };
    if (renderer->glRendererName().find("llvmpipe") != std::string::npos) {
        longFrames();
        EXPECT_EQ(renderer->renderScale().scale(), 1);
    }
    renderer->renderScale().setDropsCanPay(true);
    renderer->renderScale().fix(std::nullopt);  // the count from nothing again
    longFrames();
    ASSERT_LT(renderer->renderScale().scale(), 1);
    EXPECT_EQ(shoot().rgb, full.rgb);
}

// The offscreen target exists only while a scale below 1 needs it.
TEST_F(WindowTest, TheOffscreenTargetIsFreedOnceTheViewIsDrawnAtFullSizeAgain) {
    engine->scenes().load("LabelOverBox", true);
    engine->runFrame(engine->frameSeconds());
    renderer->renderScale().fix(0.5);
    shoot();
    EXPECT_EQ(renderer->offscreenSize(), glm::ivec2(640, 360));
    renderer->renderScale().fix(1.0);
    const Picture full = shoot();
    EXPECT_EQ(renderer->offscreenSize(), glm::ivec2(0, 0));
    EXPECT_TRUE(full.redAt(640, 400)) << "the box is drawn straight into the window";
    renderer->renderScale().fix(0.5);
    shoot();
    EXPECT_EQ(renderer->offscreenSize(), glm::ivec2(640, 360)) << "made again when needed";
}

// An error GL holds is found after the frame that made it, and logged.
TEST_F(WindowTest, AGlErrorIsFoundAfterItsFrameAndLogged) {
    std::vector<std::string> errors;
    sl::Connection logId = DebugLog::lines().connect([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    engine->runFrame(engine->frameSeconds());
    EXPECT_TRUE(errors.empty());
    glEnable(0x1234);  // no such capability
    engine->runFrame(engine->frameSeconds());
    logId.disconnect();
    EXPECT_EQ(renderer->glErrors(), 1u);
    EXPECT_EQ(errors, std::vector<std::string>{"GL error GL_INVALID_ENUM (0x0500) in a frame"});
    expectedGlErrors = 1;
}

// Headless: nothing is created, and the console says why there is no screenshot.
class HeadlessRenderTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = openRedBox(true);
    UiInput input{*engine};
    std::ostringstream out;
    std::unique_ptr<Console> console;
    void SetUp() override {
        console = std::make_unique<Console>(*engine, out);
        console->install(RenderCommands::layer());
        console->install(TouchCommands::layer(&input));
    }
    std::string run(const std::string& line) {
        out.str("");
        console->execute(line);
        return out.str();
    }
};

TEST_F(HeadlessRenderTest, NoRendererAndNoScreenshot) {
    std::string error = "stale";
    EXPECT_EQ(Renderer::create(*engine, error), nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Renderer::current(), nullptr);
    EXPECT_EQ(run("screenshot shot.png"), "err screenshot: there is no window in headless mode\n");
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

TEST_F(HeadlessRenderTest, WindowOnlyCommandsSayThereIsNoWindow) {
    for (const auto& [line, name] : {std::pair{"get frame-times", "get frame-times"},
                                     std::pair{"get renderer-info", "get renderer-info"}, std::pair{"play 1", "play"},
                                     std::pair{"touch down 1 10 10", "touch"},
                                     std::pair{"get render-scale", "get render-scale"},
                                     std::pair{"set render-scale 1", "set render-scale"},
                                     std::pair{"play-frames 3", "play-frames"},
                                     std::pair{"get frame-samples", "get frame-samples"}}) {
        EXPECT_EQ(run(line), "err " + std::string(name) + ": there is no window in headless mode\n") << line;
    }
}

TEST_F(HeadlessRenderTest, GetCameraAndRendererFollowTheirSwitches) {
    EXPECT_EQ(run("get camera /Main"), "ok true\n");
    EXPECT_EQ(run("get renderer /Box"), "ok true\n");
    componentOn<Camera>("/Main").setEnabled(false);
    componentOn<MeshRenderer>("/Box").setEnabled(false);
    EXPECT_EQ(run("get camera /Main"), "ok false\n");
    EXPECT_EQ(run("get renderer /Box"), "ok false\n");
    EXPECT_EQ(run("get camera /Box"), "err get camera: /Box has no Camera\n");
    EXPECT_EQ(run("get renderer /Sun"), "err get renderer: /Sun has no MeshRenderer\n");
}

}  // namespace
}  // namespace sl::test
