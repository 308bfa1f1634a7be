// Where presses land: the topmost element that takes them, and the Button that gets
// the click. Level centres at 1280x720: 1 (240,360), 2 (510,360) under Lock,
// 3 (770,360, not interactable), 4 (1040,360) under an inactive and a disabled image.
#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/UiLayout.h"

namespace sl::test {
namespace {

class HitTest : public UiFixture {
protected:
    void SetUp() override { open("Hits"); }
};

struct TapCase {
    float x, y;
    const char* element;
    int clicks;  // what the counter adds up
};

TEST_F(HitTest, TopmostElementThatTakesPressesWins) {
    const TapCase cases[] = {
        {240, 360, "/Canvas/Level1", 1},         // its label lets the press through
        {320, 330, "/Canvas/Level1/Badge", 1},   // a child without a Button: the parent's gets it
        {510, 360, "/Canvas/Lock", 0},           // the overlay takes it and does nothing
        {770, 360, "/Canvas/Level3", 0},         // not interactable: taken, ignored
        {1040, 360, "/Canvas/Level4", 4},        // inactive and disabled images let it through
        {640, 100, "none", 0},                   // only the non-raycast background there
        {640, 660, "none", 0},                   // nor the non-raycast meter
        {140, 310, "/Canvas/Level1", 1},         // the top left corner is inside
        {340, 360, "none", 0},                   // the right edge is not
    };
    for (const auto& c : cases) {
        counter().reset();
        EXPECT_EQ(tapped(c.x, c.y), c.element) << c.x << "," << c.y;
        EXPECT_EQ(counter().total(), c.clicks) << c.x << "," << c.y;
    }
}

TEST_F(HitTest, TheHitNamesTheButtonThatGetsThePress) {
    const UiLayout layout = input.layout();
    EXPECT_EQ(layout.hitTest(320, 330).button.get(), &component<Button>("/Canvas/Level1"));
    EXPECT_EQ(layout.hitTest(770, 360).button.get(), &component<Button>("/Canvas/Level3"));
    EXPECT_FALSE(layout.hitTest(510, 360).button);
}

TEST_F(HitTest, ChangesInTheSceneShowInTheNextHit) {
    object("/Canvas/Lock").setActive(false);
    EXPECT_EQ(tapped(510, 360), "/Canvas/Level2");
    EXPECT_EQ(counter().total(), 2);

    component<Button>("/Canvas/Level3").setInteractable(true);
    EXPECT_EQ(tapped(770, 360), "/Canvas/Level3");
    EXPECT_EQ(counter().total(), 2 + 3);

    object("/Canvas/Ghost").setActive(true);
    EXPECT_EQ(tapped(1040, 360), "/Canvas/Ghost");
    EXPECT_EQ(counter().total(), 5);
}

TEST_F(HitTest, DisabledButtonIsPassedOverForTheNextAncestor) {
    component<Button>("/Canvas/Level1").setEnabled(false);
    const UiHit hit = input.layout().hitTest(240, 360);
    EXPECT_EQ(hit.element.get(), &object("/Canvas/Level1"));
    EXPECT_FALSE(hit.button);
}

TEST_F(HitTest, LaterCanvasDrawsOverEarlierOne) {
    object("/Popup").setActive(true);
    EXPECT_EQ(tapped(240, 360), "/Popup/Dialog");
    EXPECT_EQ(counter().total(), 0);
}

TEST_F(HitTest, HitTestingFollowsTheWindowSize) {
    input.setWindowSize(2340, 1080);  // scale 1.5 about the centre (1170, 540)
    EXPECT_EQ(tapped(1170 - 400 * 1.5f, 540), "/Canvas/Level1");
    EXPECT_EQ(tapped(240, 360), "none");
}

TEST_F(HitTest, ClickNeedsDownAndUpOnTheSameButton) {
    input.pointerDown(240, 360);
    input.pointerUp(1040, 360);
    EXPECT_EQ(counter().total(), 0) << "released over another button";

    input.pointerDown(240, 360);
    input.pointerMove(1040, 360);
    input.pointerMove(250, 350);
    input.pointerUp(250, 350);
    EXPECT_EQ(counter().total(), 1) << "left and came back before release";

    input.pointerDown(320, 330);  // the badge, inside Level1's button
    input.pointerUp(240, 360);
    EXPECT_EQ(counter().total(), 2) << "a child and its button are one button";

    input.pointerDown(510, 360);  // the lock: no button to click
    input.pointerUp(510, 360);
    EXPECT_EQ(counter().total(), 2);
}

}  // namespace
}  // namespace sl::test
