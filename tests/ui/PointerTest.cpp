// Every pointer is its own: which pointers hold a button, when it is released, and
// which lift clicks it. Level1 (240,360) adds 1 to the counter, Level4 (1040,360) 4.
#include <vector>

#include "UiFixture.h"
#include "ui/Button.h"

namespace sl::test {
namespace {

// Plays scripted pointer events into the UI input and checks, after each one, which of two buttons
// is held and what the counter shows. run() turns a step's spot into a window position and makes
// one call on the input, on the Level1 button or on its object. The scripts of the first test
// share one open scene, so each has to leave no hold behind, and the counter is reset before the
// next. The other two tests cover the hover state and the pointer position kept by a hold.
enum class Act { Down, Move, Up, Disable, Enable, Hide, Show, CancelAll };
enum class Spot { One, Four, Nothing };

constexpr PointerId mouse = mousePointer, finger1 = 1, finger2 = 2;

struct Step {
    Act act;
    // Read by Down, Move and Up only. The other acts ignore it, and the scripts pass 0 there.
    PointerId pointer;
    Spot at;
    bool oneHeld, fourHeld;  // afterwards
    // A running total, not what this step adds: with a second finger on Level4 it goes 0, 4, then
    // 5 once Level1 is clicked too.
    int clicks;              // the counter's total afterwards
};

struct Script {
    const char* what;
    std::vector<Step> steps;
};

class PointerTest : public UiFixture {
protected:
    void SetUp() override { open("Hits"); }

    Button& one() { return component<Button>("/Canvas/Level1"); }
    Button& four() { return component<Button>("/Canvas/Level4"); }

    void run(const Step& s) {
        // Nothing stands for (640, 100), a point away from both buttons. The position is worked
        // out for each act but used only by the three pointer calls.
        const glm::vec2 p = s.at == Spot::One ? glm::vec2(240, 360)
                            : s.at == Spot::Four ? glm::vec2(1040, 360)
                                                 : glm::vec2(640, 100);
        switch (s.act) {
            case Act::Down: input.pointerDown(p.x, p.y, s.pointer); break;
            case Act::Move: input.pointerMove(p.x, p.y, s.pointer); break;
            case Act::Up: input.pointerUp(p.x, p.y, s.pointer); break;
            // This act and the next three change Level1 alone, so the scripts that use them expect
            // Level4 to stay unheld throughout.
            case Act::Disable: one().setInteractable(false); break;
            case Act::Enable: one().setInteractable(true); break;
            case Act::Hide: object("/Canvas/Level1").setActive(false); break;
            // The object is looked up by path while it is hidden. If that lookup missed inactive
            // objects, object() would throw and the script would stop here.
            case Act::Show: object("/Canvas/Level1").setActive(true); break;
            case Act::CancelAll: input.cancelAll(); break;
        }
    }
};

// A lift earns a click only when its pointer went down on the same button and is over it at the
// lift. Sliding off suspends the hold and sliding back restores it, but disabling, hiding or
// cancelling ends it: after Enable or Show, a move over the button does not bring it back.
TEST_F(PointerTest, EachPointerHoldsAndClicksOnItsOwn) {
    using A = Act;
    using S = Spot;
    const auto none = S::Nothing;
    // With two fingers on one button the click is earned at one lift but counted when the last
    // hold ends. In the case where the first lift earns it, finger1 lifts on Level1 and the total
    // stays 0, finger2 slides off and the button is no longer held, and the 1 appears only when
    // finger2 lifts elsewhere. A repeated Down without an Up moves the finger's hold: Level1 lets
    // go without a click and the later lift on Level4 adds 4.
    const Script scripts[] = {
        {"down and up on it",
         {{A::Down, finger1, S::One, true, false, 0}, {A::Up, finger1, S::One, false, false, 1}}},
        {"up on another button",
         {{A::Down, finger1, S::One, true, false, 0}, {A::Up, finger1, S::Four, false, false, 0}}},
        {"down elsewhere, up on it",
         {{A::Down, finger1, none, false, false, 0}, {A::Up, finger1, S::One, false, false, 0}}},
        {"slid off and back",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Move, finger1, none, false, false, 0},
          {A::Move, finger1, S::Four, false, false, 0},
          {A::Move, finger1, S::One, true, false, 0},
          {A::Up, finger1, S::One, false, false, 1}}},
        {"slid off and lifted there",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Move, finger1, none, false, false, 0},
          {A::Up, finger1, none, false, false, 0}}},
        {"a second finger on another button",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Down, finger2, S::Four, true, true, 0},
          {A::Up, finger2, S::Four, true, false, 4},
          {A::Move, finger1, S::One, true, false, 4},
          {A::Up, finger1, S::One, false, false, 5}}},
        {"another finger lifting on it does not click it",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Down, finger2, none, true, false, 0},
          {A::Move, finger2, S::One, true, false, 0},
          {A::Up, finger2, S::One, true, false, 0},
          {A::Move, finger1, none, false, false, 0},
          {A::Up, finger1, none, false, false, 0}}},
        {"two fingers on one: held until both lift, one click",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Down, finger2, S::One, true, false, 0},
          {A::Up, finger1, S::One, true, false, 0},
          {A::Up, finger2, S::One, false, false, 1}}},
        {"two fingers on one: one slides off, the other keeps it",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Down, finger2, S::One, true, false, 0},
          {A::Move, finger1, none, true, false, 0},
          {A::Up, finger2, none, false, false, 0},
          {A::Up, finger1, none, false, false, 0}}},
        {"two fingers on one: the first lifted on it earns the click",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Down, finger2, S::One, true, false, 0},
          {A::Up, finger1, S::One, true, false, 0},
          {A::Move, finger2, none, false, false, 0},
          {A::Up, finger2, none, false, false, 1}}},
        {"the mouse and a finger are different pointers",
         {{A::Down, mouse, S::One, true, false, 0},
          {A::Down, finger1, S::Four, true, true, 0},
          {A::Up, mouse, S::One, false, true, 1},
          {A::Up, finger1, S::Four, false, false, 5}}},
        {"a finger down again lost its lift",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Down, finger1, S::Four, false, true, 0},
          {A::Up, finger1, S::Four, false, false, 4}}},
        {"made non-interactable while held",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Disable, 0, none, false, false, 0},
          {A::Enable, 0, none, false, false, 0},
          {A::Move, finger1, S::One, false, false, 0},
          {A::Up, finger1, S::One, false, false, 0}}},
        {"hidden while held",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Hide, 0, none, false, false, 0},
          {A::Show, 0, none, false, false, 0},
          {A::Move, finger1, S::One, false, false, 0},
          {A::Up, finger1, S::One, false, false, 0}}},
        {"a non-interactable button takes no hold",
         {{A::Disable, 0, none, false, false, 0},
          {A::Down, finger1, S::One, false, false, 0},
          {A::Enable, 0, none, false, false, 0},
          {A::Up, finger1, S::One, false, false, 0}}},
        {"every pointer cancelled: no lift clicks",
         {{A::Down, finger1, S::One, true, false, 0},
          {A::Down, finger2, S::One, true, false, 0},
          {A::Up, finger2, S::One, true, false, 0},
          {A::Down, mouse, S::Four, true, true, 0},
          {A::CancelAll, 0, none, false, false, 0},
          {A::Up, finger1, S::One, false, false, 0},
          {A::Up, mouse, S::Four, false, false, 0},
          {A::Down, finger1, S::One, true, false, 0},
          {A::Up, finger1, S::One, false, false, 1}}},
        {"a finger that is not down moves nothing",
         {{A::Move, finger1, S::One, false, false, 0}, {A::Up, finger1, S::One, false, false, 0}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        // The expected totals of each script count from zero, so clicks of the script before must
        // not carry over.
        counter().reset();
        for (size_t k = 0; k < script.steps.size(); ++k) {
            const Step& s = script.steps[k];
            run(s);
            EXPECT_EQ(one().held(), s.oneHeld) << "step " << k + 1;
            EXPECT_EQ(four().held(), s.fourHeld) << "step " << k + 1;
            EXPECT_EQ(counter().total(), s.clicks) << "step " << k + 1;
        }
        // Stricter than held() being false: a pointer that slid off still has a hold, though the
        // button does not show as held. A leftover one would leak into the next script.
        EXPECT_TRUE(one().holds().empty());
        EXPECT_TRUE(four().holds().empty());
    }
}

TEST_F(PointerTest, OnlyTheMouseHovers) {
    struct Case {
        const char* what;
        std::function<void(UiInput&)> act;
        ButtonState state;
    };
    // The rows build on each other. The click at (640, 100) can only leave the button Highlighted
    // because the mouse was moved over it one row earlier and has not left.
    const Case steps[] = {
        {"a finger not down passes over", [](UiInput& in) { in.pointerMove(1040, 360, finger1); }, ButtonState::Normal},
        {"a finger holds it", [](UiInput& in) { in.pointerDown(1040, 360, finger1); }, ButtonState::Pressed},
        {"the finger lifts", [](UiInput& in) { in.pointerUp(1040, 360, finger1); }, ButtonState::Normal},
        {"a finger tap", [](UiInput& in) { in.click(1040, 360, finger2); }, ButtonState::Normal},
        {"the mouse passes over", [](UiInput& in) { in.pointerMove(1040, 360); }, ButtonState::Highlighted},
        {"a finger elsewhere leaves the hover", [](UiInput& in) { in.click(640, 100, finger1); },
         ButtonState::Highlighted},
        {"the mouse leaves", [](UiInput& in) { in.pointerLeave(); }, ButtonState::Normal},
    };
    for (const Case& c : steps) {
        c.act(input);
        EXPECT_EQ(four().state(), c.state) << c.what;
    }
    // Finger1's press and lift and finger2's tap each click Level4. The tap at (640, 100) reaches
    // neither button, and hovering adds nothing.
    EXPECT_EQ(counter().total(), 4 + 4);
}

TEST_F(PointerTest, AHoldKnowsWhereItsPointerIsFromTheCentre) {
    input.pointerDown(250, 350, finger2);
    input.pointerMove(900, 100, finger2);  // off the button: still its pointer
    const PointerHold* hold = one().holdOf(finger2);
    // Ends the test here when there is no hold, since the next lines read through the pointer.
    ASSERT_NE(hold, nullptr);
    EXPECT_FALSE(hold->over);
    // Measured from Level1's centre at (240, 360) to the latest position: 900 - 240 = 660 and 100
    // - 360 = -260, negative being upwards. Measured from the press at (250, 350) it would be
    // (650, -250).
    EXPECT_EQ(hold->fromCenter, glm::vec2(660, -260));
    EXPECT_EQ(input.downAt(finger2), glm::vec2(900, 100));
    input.pointerUp(900, 100, finger2);
    // After the lift there is no position at all, rather than the last one.
    EXPECT_FALSE(input.downAt(finger2));
}

}  // namespace
}  // namespace sl::test
