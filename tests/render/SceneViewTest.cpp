/*
 * Opens the RedBox scene in a headless engine and checks what SceneView::build gathers from it:
 * the drawing camera, opaque and translucent batches, contact shadows and the horizon. A view is a
 * snapshot, so the tests change a component or object and then build again to see the effect. The
 * burst tests add one more object to the same scene and look at its particles both directly and
 * through the view. The last test needs no engine and hands plain boxes to ShadowPlacer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderScene.h"
#include "core/ClassInfo.h"
#include "core/Time.h"
#include "core/Value.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/ParticleBurst.h"
#include "render/SceneView.h"
#include "render/ShadowPlacer.h"

namespace sl::test {
namespace {

// The engine is a member initialiser, so every test starts with a freshly opened scene, ready
// before a derived fixture's SetUp runs.
class SceneViewTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = openRedBox(true);
    // Counts the renderers in the opaque batches only; translucent ones are kept in a separate
    // map.
    size_t instances(const SceneView& v) const {
        size_t n = 0;
        for (auto& [key, list] : v.batches) n += list.size();
        return n;
    }
};

TEST_F(SceneViewTest, HighestDepthDrawsAndSwitchingItOffHandsOver) {
    auto& main = componentOn<Camera>("/Main");
    auto& backup = componentOn<Camera>("/Backup");
    EXPECT_EQ(SceneView::drawingCamera(*engine), &main);
    main.setEnabled(false);
    EXPECT_EQ(SceneView::drawingCamera(*engine), &backup);
    backup.setEnabled(false);
    EXPECT_EQ(SceneView::drawingCamera(*engine), nullptr);
    EXPECT_FALSE(SceneView::build(*engine, 1.5f).hasCamera);
    // Backup stays disabled, so the null result below can come only from Main's object being
    // inactive.
    main.setEnabled(true);
    World::find("/Main")->setActive(false);  // an inactive object's camera does not draw either
    EXPECT_EQ(SceneView::drawingCamera(*engine), nullptr);
}

TEST_F(SceneViewTest, EqualDepthsGoToTheLastInSceneOrder) {
    componentOn<Camera>("/Main").setDepth(0);
    EXPECT_EQ(SceneView::drawingCamera(*engine), &componentOn<Camera>("/Main"));
    // Depth outranks scene order, which only settles ties: with 5 against 0, Backup wins.
    componentOn<Camera>("/Backup").setDepth(5);
    EXPECT_EQ(SceneView::drawingCamera(*engine), &componentOn<Camera>("/Backup"));
}

TEST_F(SceneViewTest, BatchesRenderersAndLeavesOutWhatIsOffOrBehind) {
    SceneView v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(instances(v), 2u);
    EXPECT_EQ(v.batches.size(), 2u);  // a box and a plane
    ASSERT_EQ(v.shadows.size(), 1u);  // the box over the ground

    auto& box = componentOn<MeshRenderer>("/Box");
    // A disabled renderer is left out without being counted as culled; culled is for those that
    // are on but out of view, as in the second half of this test.
    box.setEnabled(false);
    v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(instances(v), 1u);
    EXPECT_TRUE(v.shadows.empty());

    box.setEnabled(true);
    // No frame runs between the move and the build, so build has to work from the object's current
    // position.
    World::find("/Box")->setPosition({0, 1, -20});  // behind the camera
    v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(instances(v), 1u);
    EXPECT_EQ(v.culled, 1u);
}

TEST_F(SceneViewTest, SameShapeAndSizeShareOneBatch) {
    for (int i = 0; i < 3; ++i) {
        auto copy = std::make_unique<GameObject>("Copy");
        // The copies stand side by side at x = -1, 0 and 1, within view, so none is lost to
        // culling.
        copy->setLocalPosition({float(i) - 1, 3, 0});
        copy->addComponent<MeshRenderer>()->setShape(MeshShape::Box, {1.5f, 1.5f, 1.5f});
        engine->activeScene().addRoot(std::move(copy));
    }
    engine->runFrame(engine->frameSeconds());
    const SceneView v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(v.batches.size(), 2u);
    // Three copies and the scene's own box share one key, since position is not part of it. A
    // different size would open another batch.
    EXPECT_EQ((v.batches.at({MeshShape::Box, {1.5f, 1.5f, 1.5f}, "", 0, nullptr}).size()), 4u);
}

// A see-through renderer (a ghost) is drawn after the opaque ones and casts no shadow.
TEST_F(SceneViewTest, SeeThroughRenderersGoApartAndCastNoShadow) {
    auto& box = componentOn<MeshRenderer>("/Box");
    box.setColor({0.5f, 0.8f, 1, 0.35f});
    SceneView v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(instances(v), 1u);  // the ground only
    ASSERT_EQ(v.translucent.size(), 1u);
    const auto& ghosts = v.translucent.begin()->second;
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_FLOAT_EQ(ghosts[0].color.a, 0.35f);
    EXPECT_TRUE(v.shadows.empty());
    // Alpha back at 1 returns the box to the opaque batches and gives it its shadow again, so the
    // choice is made anew at each build.
    box.setColor({0.5f, 0.8f, 1, 1});
    v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_TRUE(v.translucent.empty());
    EXPECT_EQ(v.shadows.size(), 1u);
}

// Where the sky can show: above the horizon, at tan(pitch) / tan(half the field of
// view) of the half height; a rolled view's horizon sinks lowest at a side.
TEST_F(SceneViewTest, TheHorizonsLowestPointFollowsThePitchAndTheRoll) {
    // Heights run from -1 at the bottom row to 1 at the top, and results beyond that are clamped.
    // A roll of 10 degrees tilts the horizon about the centre; the side edge is aspect
    // half-heights away, so the line drops there by 0.176 * 1.78 = 0.31. Upside down, the horizon
    // still crosses the middle but the sky is below it, so the lowest point is -1.
    const float aspect = 16.0f / 9;
    const float halfFov = glm::radians(componentOn<Camera>("/Main").fieldOfView() / 2);
    const struct Case {
        const char* what;
        Vec3 euler;
        float height;
    } cases[] = {
        {"level: across the middle", {0, 0, 0}, 0},
        {"looking down: higher up", {10, 0, 0}, std::tan(glm::radians(10.0f)) / std::tan(halfFov)},
        {"looking up: lower down", {-10, 0, 0}, -std::tan(glm::radians(10.0f)) / std::tan(halfFov)},
        {"looking down past the top row: no sky", {40, 0, 0}, 1},
        {"looking up past the bottom row: sky everywhere", {-40, 0, 0}, -1},
        {"turned: the same", {0, 75, 0}, 0},
        {"rolled: lower at one side", {0, 0, 10}, -std::tan(glm::radians(10.0f)) * aspect},
        {"upside down: sky everywhere", {0, 0, 180}, -1},
    };
    for (const Case& c : cases) {
        World::find("/Main")->setEulerAngles(c.euler);
        const SceneView v = SceneView::build(*engine, aspect);
        EXPECT_NEAR(SceneView::horizonLow(v.viewProjection, v.cameraPosition), c.height, 1e-3f) << c.what;
    }
}

// A burst in front of the main camera, switched off until a test turns it on.
class ParticleBurstTest : public SceneViewTest {
protected:
    void SetUp() override {
        auto object = std::make_unique<GameObject>("Burst");
        object->setLocalPosition({0, 1, 0});
        // The scene takes ownership of the object below. Moving the unique_ptr leaves the object
        // where it is, so this raw pointer stays good for as long as the scene keeps it.
        burst = object->addComponent<ParticleBurst>();
        // Switched off before it joins the scene, so that no burst starts during the frame run
        // below.
        object->setActive(false);
        engine->activeScene().addRoot(std::move(object));
        engine->runFrame(engine->frameSeconds());
    }
    // Sets a field by name through the class information; set returns an error text, which is
    // empty on success.
    void set(const std::string& field, Value value) {
        EXPECT_EQ(ParticleBurst::staticClass().field(field)->set(burst, std::move(value)), "") << field;
    }
    // Burst cubes are batched under a box of size 1, though they start at 0.25. The scene's red
    // box has size 1.5 and so another key, which leaves only particles in this count.
    size_t unitBoxes() {
        const SceneView v = SceneView::build(*engine, 16.0f / 9);
        const auto it = v.batches.find({MeshShape::Box, Vec3(1), "", 0, nullptr});
        return it == v.batches.end() ? 0 : it->second.size();
    }
    ParticleBurst* burst = nullptr;
};

TEST_F(ParticleBurstTest, CubesFlyOutEveryWayRiseFallAndShrinkAway) {
    // particlesAt works from the age it is given, so it can be asked about any moment while the
    // object is still switched off.
    const auto start = burst->particlesAt(0);
    ASSERT_EQ(start.size(), 8u);
    for (const auto& p : start) {
        EXPECT_EQ(p.position, Vec3(0, 1, 0));
        EXPECT_FLOAT_EQ(p.size, 0.25f);
    }
    const auto mid = burst->particlesAt(0.25);
    ASSERT_EQ(mid.size(), 8u);
    int east = 0, north = 0;
    for (const auto& p : mid) {
        EXPECT_GT(p.position.y, 1) << "thrown upward";
        EXPECT_GT(glm::length(Vec3(p.position.x, 0, p.position.z)), 0.15f) << "and outward";
        // The size shrinks evenly over the half-second life: 0.25 * (1 - 0.25 / 0.5) = 0.125.
        EXPECT_FLOAT_EQ(p.size, 0.125f);
        east += p.position.x > 0, north += p.position.z > 0;
    }
    EXPECT_TRUE(east > 0 && east < 8 && north > 0 && north < 8) << "spread round the circle";
    // Both pairs are 0.1 seconds apart, so comparing the height gained in each compares the
    // average climbing speed early and late.
    const auto a = burst->particlesAt(0.1), b = burst->particlesAt(0.2), c = burst->particlesAt(0.3), d = burst->particlesAt(0.4);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_GT(b[i].position.y - a[i].position.y, d[i].position.y - c[i].position.y) << "gravity slows the climb";
    // The end is exclusive: at exactly 0.5 the burst is already gone, and a negative age gives
    // nothing either.
    EXPECT_TRUE(burst->particlesAt(0.5).empty());
    EXPECT_TRUE(burst->particlesAt(-0.1).empty());
}

TEST_F(ParticleBurstTest, EachSwitchOnThrowsANewBurstThatTheViewDraws) {
    EXPECT_EQ(unitBoxes(), 0u) << "switched off: nothing";
    burst->gameObject()->setActive(true);
    // The burst is there at once, before another frame has run.
    EXPECT_EQ(unitBoxes(), 8u);
    for (int i = 0; i < 40; ++i) engine->runFrame(engine->frameSeconds());  // past its half second
    EXPECT_EQ(unitBoxes(), 0u);
    // Off and on again within the same frame is enough to restart the burst; the old one had
    // already run out.
    burst->gameObject()->setActive(false);
    burst->gameObject()->setActive(true);
    EXPECT_EQ(unitBoxes(), 8u) << "a fresh burst";
    engine->runFrame(engine->frameSeconds());
    // The burst ages by scaled time, so at scale 0 these forty frames, enough to end it above,
    // leave it as it is.
    Time::setTimeScale(0);
    for (int i = 0; i < 40; ++i) engine->runFrame(engine->frameSeconds());
    EXPECT_EQ(unitBoxes(), 8u) << "paused, the burst holds";
    // The time scale is shared by the whole process, so leaving it at 0 would stop time for the
    // tests that follow.
    Time::setTimeScale(1);
}

TEST_F(ParticleBurstTest, FaultyNumbersDrawNothingOrABoundedBurst) {
    const struct {
        const char* field;
        Value value;
        size_t expected;
    } cases[] = {
        {"count", Value(-5), 0},
        {"count", Value(1000000), 256},
        {"lifetime", Value(0.0), 0},
        {"lifetime", Value(-1.0), 0},
    };
    // Both fields go back to good values first, so each result comes from the one faulty value. At
    // an age of 0.01 a sound burst would still show its 8 cubes.
    for (const auto& c : cases) {
        set("count", Value(8));
        set("lifetime", Value(0.5));
        set(c.field, c.value);
        EXPECT_EQ(burst->particlesAt(0.01).size(), c.expected) << c.field;
    }
}

TEST(ShadowPlacer, FallsOnTheHighestSurfaceBelowAndFadesWithHeight) {
    // The flag marks the boxes that cast; ground and step get no disc of their own. low rests on
    // the step's top at 0.5, so its height above it is 0 and its disc has full darkness. high has
    // its underside at 1.5, one unit above the same step, so its disc is paler and wider. offEdge
    // starts at x = 50 while the ground ends at 10, so nothing catches its shadow.
    const ShadowBox ground{{-10, -1, -10}, {10, 0, 10}, false};
    const ShadowBox step{{-1, 0, -1}, {1, 0.5f, 1}, false};
    const ShadowBox low{{-0.5f, 0.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, true};
    const ShadowBox high{{0.5f, 1.5f, -0.5f}, {1, 2.5f, 0.5f}, true};  // over the step, beside low
    const ShadowBox offEdge{{50, 1, 50}, {51, 2, 51}, true};

    const auto discs = ShadowPlacer::place({ground, step, low, high, offEdge});
    ASSERT_EQ(discs.size(), 2u);  // nothing under the third
    EXPECT_FLOAT_EQ(discs[0].centre.y, 0.5f);
    EXPECT_FLOAT_EQ(discs[1].centre.y, 0.5f);
    EXPECT_FLOAT_EQ(discs[0].darkness, ShadowPlacer::maxDarkness);
    EXPECT_LT(discs[1].darkness, discs[0].darkness);
    EXPECT_GT(discs[1].radii.y, discs[0].radii.y);  // equal depths: the higher one spreads
}

}  // namespace
}  // namespace sl::test
