// A button tints its target image for its state; the image keeps its own colour.
#include "UiFixture.h"
#include "core/ClassInfo.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace sl::test {
namespace {

// Level4: image colour 1 0.5 0.25 1; normal white, highlighted yellow, pressed green,
// disabled half grey.
class ButtonVisuals : public UiFixture {
protected:
    void SetUp() override { open("Hits"); }

    Button& button() { return component<Button>("/Canvas/Level4"); }
    Image& image() { return component<Image>("/Canvas/Level4"); }
};

TEST_F(ButtonVisuals, PointerMovesWalkThroughTheStates) {
    struct Step {
        const char* what;
        std::function<void(UiInput&)> act;
        ButtonState state;
        Color tint;
    };
    const Color white{1, 1, 1, 1}, yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
    // Run in order on one button, each step starting from the state the last one left: the press
    // survives the drag off and back, which is why the release still clicks.
    const Step steps[] = {
        {"at rest", [](UiInput&) {}, ButtonState::Normal, white},
        {"hovered", [](UiInput& in) { in.pointerMove(1040, 360); }, ButtonState::Highlighted, yellow},
        {"held down", [](UiInput& in) { in.pointerDown(1040, 360); }, ButtonState::Pressed, green},
        {"dragged off", [](UiInput& in) { in.pointerMove(640, 100); }, ButtonState::Normal, white},
        {"dragged back", [](UiInput& in) { in.pointerMove(1050, 370); }, ButtonState::Pressed, green},
        {"released", [](UiInput& in) { in.pointerUp(1050, 370); }, ButtonState::Highlighted, yellow},
        {"pointer gone", [](UiInput& in) { in.pointerLeave(); }, ButtonState::Normal, white},
    };
    for (const auto& s : steps) {
        s.act(input);
        EXPECT_EQ(button().state(), s.state) << s.what;
        EXPECT_EQ(image().tint(), s.tint) << s.what;
    }
    // Level4's click adds 4, so a total of 4 is exactly one click in the whole walk; two would
    // give 8.
    EXPECT_EQ(counter().total(), 4);
    EXPECT_EQ(image().color(), (Color{1, 0.5f, 0.25f, 1})) << "the game's colour is untouched";
}

TEST_F(ButtonVisuals, NotInteractableShowsDisabledAndIgnoresPresses) {
    button().setInteractable(false);
    EXPECT_EQ(button().state(), ButtonState::Disabled);
    // The drawn colour is the image colour times the disabled tint, channel by channel: 1 * 0.5,
    // 0.5 * 0.5, 0.25 * 0.5 and 1 * 0.5.
    EXPECT_EQ(image().drawColor(), (Color{0.5f, 0.25f, 0.125f, 0.5f}));

    input.pointerMove(1040, 360);
    EXPECT_EQ(button().state(), ButtonState::Disabled) << "hover does not show on a disabled button";
    input.click(1040, 360);
    // A direct press() is refused as well, and the false tells the caller.
    EXPECT_FALSE(button().press());
    EXPECT_EQ(counter().total(), 0);

    button().setInteractable(true);
    // No step() comes before this check: setInteractable() has to update the tint at once.
    EXPECT_EQ(image().tint(), (Color{1, 1, 1, 1}));
}

TEST_F(ButtonVisuals, InteractableWrittenThroughReflectionShowsByTheNextFrame) {
    const FieldInfo* field = Button::staticClass().field("interactable");
    ASSERT_NE(field, nullptr);
    // Unlike setInteractable(), a write through the field is only expected to show after a frame,
    // hence the step() before the tint check. An empty string from set() means success.
    ASSERT_EQ(field->set(&button(), Value(false)), "");
    step();
    EXPECT_EQ(image().tint(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(ButtonVisuals, TargetGraphicTintsAnotherImage) {
    // Level3 is not interactable and targets its Frame child.
    EXPECT_EQ(component<Image>("/Canvas/Level3/Frame").tint(), (Color{0.784f, 0.784f, 0.784f, 0.502f}));
    // Level3's own image stays white because the tint goes to the target graphic alone.
    EXPECT_EQ(component<Image>("/Canvas/Level3").tint(), (Color{1, 1, 1, 1}));
}

TEST_F(ButtonVisuals, DeactivatedButtonForgetsThePointer) {
    input.pointerMove(1040, 360);
    input.pointerDown(1040, 360);
    object("/Canvas/Level4").setActive(false);
    // The tint must clear on deactivation itself, while the pointer is still held down.
    EXPECT_EQ(image().tint(), (Color{1, 1, 1, 1}));
    object("/Canvas/Level4").setActive(true);
    // The pointer has not moved since, yet neither hover nor press comes back with the button.
    EXPECT_EQ(button().state(), ButtonState::Normal);
    input.pointerUp(1040, 360);
    EXPECT_EQ(counter().total(), 0) << "the press began before the button went away";
}

}  // namespace
}  // namespace sl::test
