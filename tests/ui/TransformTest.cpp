// Turned and scaled UI elements: the map from the laid-out rectangle to the screen,
// and presses that follow what shows. At 1280x720:
//   Upright  200x100 at the centre, turned 90 degrees: shows x 590..690, y 260..460
//   Tip      20x20, 80 right of Upright's centre before the turn: shows at (640, 280)
//   Shrunk   200x100 from (100, 100), scaled 0.5 about its top left: x 100..200, y 100..150
//   Gone     scaled to nothing at the bottom right (laid out x 980..1180, y 520..620)
#include "UiFixture.h"
#include "ui/UiLayout.h"
#include "ui/UiTransform.h"

namespace sl::test {
namespace {

struct MapCase {
    const char* what;
    glm::vec2 pivot;
    float degrees;
    glm::vec2 scale;
    glm::vec2 from, to;
};

TEST(UiTransformTest, TurnsCounterclockwiseAndScalesAboutThePivot) {
    const MapCase cases[] = {
        {"the pivot stays", {50, 40}, 33, {2, 3}, {50, 40}, {50, 40}},
        {"right of the pivot goes up", {0, 0}, 90, {1, 1}, {10, 0}, {0, -10}},
        {"below the pivot goes right", {0, 0}, 90, {1, 1}, {0, 10}, {10, 0}},
        {"a half turn", {100, 100}, 180, {1, 1}, {110, 95}, {90, 105}},
        {"a clockwise turn", {0, 0}, -90, {1, 1}, {10, 0}, {0, 10}},
        {"scale is per axis", {10, 10}, 0, {2, 0.5f}, {20, 30}, {30, 20}},
        {"scale before the turn", {0, 0}, 90, {2, 1}, {10, 0}, {0, -20}},
        {"a mirror", {0, 0}, 0, {-1, 1}, {10, 5}, {-10, 5}},
    };
    for (const auto& c : cases) {
        const UiTransform t = UiTransform::about(c.pivot, c.degrees, c.scale);
        const glm::vec2 got = t.apply(c.from);
        EXPECT_NEAR(got.x, c.to.x, 1e-4) << c.what;
        EXPECT_NEAR(got.y, c.to.y, 1e-4) << c.what;
        const auto back = t.unapply(got);
        ASSERT_TRUE(back) << c.what;
        EXPECT_NEAR(back->x, c.from.x, 1e-3) << c.what;
        EXPECT_NEAR(back->y, c.from.y, 1e-3) << c.what;
    }
}

TEST(UiTransformTest, NestedMapsApplyTheInnerFirstAndFlatOnesHaveNoInverse) {
    const UiTransform outer = UiTransform::about({0, 0}, 90, {1, 1});
    const UiTransform inner = UiTransform::about({0, 0}, 0, {3, 3});
    const glm::vec2 p = outer.after(inner).apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -3, 1e-5);
    EXPECT_TRUE(UiTransform{}.isIdentity());
    EXPECT_FALSE(UiTransform::about({5, 5}, 0, {0, 1}).unapply({5, 5}));
    EXPECT_FALSE(UiTransform::about({5, 5}, 0, {0, 0}).unapply({5, 5}));
}

class TurnedUiTest : public UiFixture {
protected:
    void SetUp() override { open("Turned"); }
};

struct TapCase {
    float x, y;
    const char* element;
    int clicks;
};

TEST_F(TurnedUiTest, PressesLandOnWhatShows) {
    const TapCase cases[] = {
        {640, 440, "/Canvas/Upright", 1},       // below the unturned rectangle, inside the turned one
        {640, 262, "/Canvas/Upright", 1},       // near its turned top
        {720, 360, "none", 0},                  // where Tip would be unturned, outside both now
        {600, 360, "/Canvas/Upright", 1},
        {640, 280, "/Canvas/Upright/Tip", 10},  // the child turned with its parent
        {150, 125, "/Canvas/Shrunk", 100},
        {250, 125, "none", 0},                  // inside the unscaled rectangle only
        {150, 175, "none", 0},
        {1080, 570, "none", 0},                 // scaled to nothing: nothing to press
    };
    for (const auto& c : cases) {
        counter().reset();
        EXPECT_EQ(tapped(c.x, c.y), c.element) << c.x << "," << c.y;
        EXPECT_EQ(counter().total(), c.clicks) << c.x << "," << c.y;
    }
}

TEST_F(TurnedUiTest, ScreenCentresFollowTheTurn) {
    const UiLayout layout = input.layout();
    const UiElement* tip = layout.find(object("/Canvas/Upright/Tip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->screenCenter().x, 640, 1e-3);
    EXPECT_NEAR(tip->screenCenter().y, 280, 1e-3);
    // The laid-out rectangle is the unturned one.
    EXPECT_FLOAT_EQ(tip->rect.centerX(), 720);
    const UiElement* shrunk = layout.find(object("/Canvas/Shrunk"));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_NEAR(shrunk->screenCenter().x, 150, 1e-3);
    EXPECT_NEAR(shrunk->screenCenter().y, 125, 1e-3);
}

TEST_F(TurnedUiTest, ScreenBoundsBoxWhatShows) {
    const UiLayout layout = input.layout();
    const struct {
        const char* path;
        ScreenRect expected;
    } cases[] = {
        {"/Canvas/Upright", {590, 260, 100, 200}},
        {"/Canvas/Upright/Tip", {630, 270, 20, 20}},
        {"/Canvas/Shrunk", {100, 100, 100, 50}},
        {"/Canvas/Gone", {1180, 620, 0, 0}},  // scaled to nothing about its bottom right
    };
    for (const auto& c : cases) {
        const UiElement* e = layout.find(object(c.path));
        ASSERT_NE(e, nullptr) << c.path;
        const ScreenRect r = e->screenBounds();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.path;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.path;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.path;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.path;
    }
}

TEST_F(TurnedUiTest, ChangesToRotationAndScaleShowInTheNextHit) {
    object("/Canvas/Upright").setLocalEulerAngles({0, 0, 0});
    EXPECT_EQ(tapped(640, 440), "none");
    EXPECT_EQ(tapped(720, 360), "/Canvas/Upright/Tip");
    object("/Canvas/Gone").setLocalScale({1, 1, 1});
    EXPECT_EQ(tapped(1080, 570), "/Canvas/Gone");
    // Rotation about x or y, and z scale, do not turn a flat element.
    object("/Canvas/Shrunk").setLocalEulerAngles({40, 70, 0});
    object("/Canvas/Shrunk").setLocalScale({1, 1, 5});
    EXPECT_EQ(tapped(250, 190), "/Canvas/Shrunk");
}

}  // namespace
}  // namespace sl::test
