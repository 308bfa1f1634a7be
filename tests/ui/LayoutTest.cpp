// Canvas scaling and element placement across window sizes and aspect ratios.
#include <cmath>

#include "UiFixture.h"
#include "ui/Canvas.h"
#include "ui/GameArea.h"
#include "ui/UiLayout.h"

namespace sl::test {
namespace {

// A window size, the match value (0 follows the width, 1 the height) and the scale they must give.
struct ScaleCase {
    float width, height, match, expected;
};

TEST(CanvasScale, FollowsTheMatchedSideOfTheReference) {
    const ScaleCase cases[] = {
        {1280, 720, 1, 1},
        {2560, 1440, 0, 2},
        {1920, 1080, 0.5f, 1.5f},
        {2340, 1080, 1, 1.5f},         // 19.5:9 phone, height kept
        {2340, 1080, 0, 1.828125f},    // width kept
        {2340, 1080, 0.5f, std::sqrt(1.5f * 1.828125f)},  // blended in log space
        {2048, 1536, 1, 2.133333f},    // 4:3 tablet
        {2340, 1080, 7, 1.5f},         // match beyond 1 counts as 1
        {0, 720, 1, 1},                // no window yet
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(c.width, c.height), c.expected, 1e-4)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

// Expand takes the smaller of the two ratios. 1024x768 gives 0.8 by width and 1.067 by height, so
// 0.8; 2400x1080 gives 1.875 and 1.5, so 1.5.
TEST(CanvasScale, ExpandKeepsTheWholeReferenceInView) {
    const struct {
        float width, height, expected;
    } cases[] = {
        {1280, 720, 1},      {1920, 1080, 1.5f}, {2400, 1080, 1.5f},  // 16:9 and 20:9: the height decides
        {1024, 768, 0.8f},   {2048, 1536, 1.6f},                      // 4:3: the width decides
        {800, 480, 0.625f},  {1000, 1000, 0.78125f}, {0, 720, 1},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.setScreenMatchMode(ScreenMatchMode::Expand);
        canvas.setMatchWidthOrHeight(0.3f);  // not used in this mode
        const float scale = canvas.scaleFactor(c.width, c.height);
        EXPECT_NEAR(scale, c.expected, 1e-5) << c.width << "x" << c.height;
        // The row without a width falls back to a scale of 1, where the reference cannot fit, so
        // it is left out of this check.
        if (c.width > 0) {
            EXPECT_TRUE(1280 * scale <= c.width + 1e-3f && 720 * scale <= c.height + 1e-3f);
        }
    }
}

// Only a window taller than wide gets a band; a square one keeps its whole area. The band is as
// wide as the window and 9/16 of that high: 1080 gives 607.5, rounded to 608, and starts at (2400
// - 608) / 2 = 896. For 721x1281 the height is 406 and the start 437.5 goes down to 437. A side of
// zero or less gives an empty rectangle.
TEST(GameAreaTest, UprightWindowsGetACentredLandscapeBandOnWholePixels) {
    const struct {
        float width, height;
        ScreenRect expected;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}},   {1024, 768, {0, 0, 1024, 768}},  {2400, 1080, {0, 0, 2400, 1080}},
        {900, 900, {0, 0, 900, 900}},     {1080, 2400, {0, 896, 1080, 608}}, {768, 1024, {0, 296, 768, 432}},
        {721, 1281, {0, 437, 721, 406}},  {0, 720, {}},                      {720, -1, {}},
    };
    // Compared exactly, which works because the results are whole pixels.
    for (const auto& c : cases)
        EXPECT_EQ(GameArea::of(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(CanvasScale, NonPositiveReferenceScalesByOne) {
    Canvas canvas;
    // One bad side is enough: the height alone would give 1.5, but the scale must still be 1.
    canvas.setReferenceResolution({0, 720});
    EXPECT_EQ(canvas.scaleFactor(1920, 1080), 1);
}

// Where one element must lie in a window of this size, in window pixels from the top left corner
// with y going down.
struct PlacementCase {
    float width, height;
    const char* path;
    ScreenRect expected;
};

// Loads nothing on its own, so each test opens the scene first.
class Layout : public UiFixture {};

// An element keeps its distance to its anchor, multiplied by the canvas scale. BottomRight starts
// 90 by 50 units from the corner: at 2340x1080 the scale is 1.5, so it lies at 2340 - 135 = 2205
// and 1080 - 75 = 1005.
TEST_F(Layout, ElementsHoldTheirAnchorsAtEveryWindowSize) {
    open("Layout");
    // About 1.067. The canvas is then only 1024 / k = 960 units wide, so elements anchored to the
    // sides move inwards while their sizes follow the height.
    const float k = 768.0f / 720;  // 1024x768 with the height matched
    const PlacementCase cases[] = {
        {1280, 720, "/Canvas", {0, 0, 1280, 720}},
        {1280, 720, "/Canvas/Center", {540, 310, 200, 100}},
        {1280, 720, "/Canvas/TopLeft", {20, 20, 100, 50}},
        {1280, 720, "/Canvas/TopLeft/Plain", {20, 20, 100, 50}},
        {1280, 720, "/Canvas/BottomRight", {1190, 670, 80, 40}},
        {1280, 720, "/Canvas/Frame", {20, 20, 1240, 680}},
        {1280, 720, "/Canvas/Frame/TopBar", {20, 20, 1240, 60}},
        {1280, 720, "/Canvas/Offset", {690, 325, 10, 10}},
        // 19.5:9: same heights, the extra width goes to the sides.
        {2340, 1080, "/Canvas", {0, 0, 2340, 1080}},
        {2340, 1080, "/Canvas/Center", {1020, 465, 300, 150}},
        {2340, 1080, "/Canvas/TopLeft", {30, 30, 150, 75}},
        {2340, 1080, "/Canvas/BottomRight", {2205, 1005, 120, 60}},
        {2340, 1080, "/Canvas/Frame", {30, 30, 2280, 1020}},
        {2340, 1080, "/Canvas/Frame/TopBar", {30, 30, 2280, 90}},
        {2340, 1080, "/Canvas/Offset", {1245, 487.5f, 15, 15}},
        // 4:3: narrower than the reference.
        {1024, 768, "/Canvas/Center", {512 - 100 * k, 384 - 50 * k, 200 * k, 100 * k}},
        {1024, 768, "/Canvas/TopLeft", {20 * k, 20 * k, 100 * k, 50 * k}},
        {1024, 768, "/Canvas/BottomRight", {1024 - 90 * k, 768 - 50 * k, 80 * k, 40 * k}},
        {1024, 768, "/Canvas/Frame/TopBar", {20 * k, 20 * k, 1024 - 40 * k, 60 * k}},
        {1024, 768, "/Canvas/Offset", {512 + 50 * k, 384 - 35 * k, 10 * k, 10 * k}},
    };
    for (const auto& c : cases) {
        // The size is passed in directly, so no window has to be resized, and every row gets a
        // fresh layout.
        const UiLayout layout = UiLayout::compute(engine, c.width, c.height);
        const UiElement* e = layout.find(object(c.path));
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(e, nullptr) << c.path;
        const ScreenRect& r = e->rect;
        const auto where = ::testing::Message() << c.path << " at " << c.width << "x" << c.height;
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << where;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << where;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << where;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << where;
    }
}

TEST_F(Layout, AnUprightWindowLaysTheCanvasOutInItsBand) {
    open("Layout");
    // The scale is 0.6, from the height of the band and not of the window. The band's offset of
    // 296 is in pixels already and is not scaled: TopLeft starts at y 296 + 20 * 0.6 = 308.
    const float k = 432.0f / 720;  // 768x1024: a 768x432 band from y 296
    const PlacementCase cases[] = {
        {768, 1024, "/Canvas", {0, 296, 768, 432}},
        {768, 1024, "/Canvas/TopLeft", {20 * k, 296 + 20 * k, 100 * k, 50 * k}},
        {768, 1024, "/Canvas/BottomRight", {768 - 90 * k, 296 + 432 - 50 * k, 80 * k, 40 * k}},
        {768, 1024, "/Canvas/Frame", {20 * k, 296 + 20 * k, 768 - 40 * k, 432 - 40 * k}},
    };
    for (const auto& c : cases) {
        const UiLayout layout = UiLayout::compute(engine, c.width, c.height);
        const UiElement* e = layout.find(object(c.path));
        ASSERT_NE(e, nullptr) << c.path;
        EXPECT_NEAR(e->rect.x, c.expected.x, 1e-3) << c.path;
        EXPECT_NEAR(e->rect.y, c.expected.y, 1e-3) << c.path;
        EXPECT_NEAR(e->rect.width, c.expected.width, 1e-3) << c.path;
        EXPECT_NEAR(e->rect.height, c.expected.height, 1e-3) << c.path;
    }
}

// An element's children come before its next sibling, so Plain stands between TopLeft and
// BottomRight. The exact list also proves that nothing is laid out twice or left out.
TEST_F(Layout, DrawOrderIsParentsFirstThenSiblingsInOrder) {
    open("Layout");
    const UiLayout layout = UiLayout::compute(engine, 1280, 720);
    std::vector<std::string> order;
    for (const UiElement& e : layout.elements()) order.push_back(e.object->path());
    EXPECT_EQ(order, (std::vector<std::string>{"/Canvas", "/Canvas/Center", "/Canvas/TopLeft", "/Canvas/TopLeft/Plain",
                                               "/Canvas/BottomRight", "/Canvas/Frame", "/Canvas/Frame/TopBar",
                                               "/Canvas/Offset"}));
}

TEST_F(Layout, InactiveObjectsAndTheirChildrenAreNotLaidOut) {
    open("Layout");
    object("/Canvas/TopLeft").setActive(false);
    const UiLayout layout = UiLayout::compute(engine, 1280, 720);
    EXPECT_EQ(layout.find(object("/Canvas/TopLeft")), nullptr);
    // Plain itself was never switched off; it drops out because its parent did.
    EXPECT_EQ(layout.find(object("/Canvas/TopLeft/Plain")), nullptr);
    EXPECT_NE(layout.find(object("/Canvas/Center")), nullptr);

    // Disables the component and leaves the object active. That alone must empty the layout, since
    // everything in this scene hangs below this one canvas.
    component<Canvas>("/Canvas").setEnabled(false);
    EXPECT_TRUE(UiLayout::compute(engine, 1280, 720).elements().empty());
}

}  // namespace
}  // namespace sl::test
