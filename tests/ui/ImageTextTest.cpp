// Image fill, the fields scene data gives images and texts, and their errors.
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace sl::test {
namespace {

// Values outside the range are pulled to the nearer end, so 1.7 reads as 1 and -0.5 as 0. NaN
// needs care of its own: it fails every ordering comparison, so a plain clamp would let it
// through. It has to read as 0.
TEST(ImageFill, StaysWithinZeroAndOne) {
    const struct {
        float written, read;
    } cases[] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.7f, 1},
                 {std::numeric_limits<float>::infinity(), 1}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        // A new image for each case, so no earlier value can pass for the result.
        Image image;
        image.setFillAmount(c.written);
        EXPECT_EQ(image.fillAmount(), c.read) << c.written;
    }
}

// Opens no scene by itself: a test calls open() before it looks up a component.
class ImageText : public UiFixture {};

TEST_F(ImageText, SceneFieldsReachTheComponents) {
    open("Hits");
    const Image& meter = component<Image>("/Canvas/Meter");
    EXPECT_EQ(meter.fillMethod(), FillMethod::Horizontal);
    EXPECT_EQ(meter.fillAmount(), 1) << "1.5 in the scene reads as full";
    EXPECT_FALSE(meter.raycastTarget());
    EXPECT_EQ(component<Image>("/Canvas/Level1/Badge").sprite(), "badge");
    EXPECT_TRUE(component<Image>("/Canvas/Level1").raycastTarget()) << "images take presses by default";

    const Text& label = component<Text>("/Canvas/Level1/Label");
    EXPECT_EQ(label.text(), "Level 1");
    EXPECT_EQ(label.fontSize(), 32);
    EXPECT_EQ(label.alignment(), TextAlignment::MiddleCenter);
    EXPECT_EQ(label.color(), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(label.raycastTarget()) << "texts let presses through by default";
}

// Each broken scene must fail to load with a message that contains all the listed pieces: the
// object's path, the field, and a value or form to go with it.
TEST(UiSceneErrors, NameTheFieldAndWhatItTakes) {
    const struct {
        const char* file;
        std::vector<std::string> mentions;
    } cases[] = {
        {"BadFillMethod", {"/Canvas/Bar", "fillMethod", "\"horizontal\"", "\"diagonal\""}},
        {"BadAnchor", {"/Canvas/Bar", "anchorMin", "[x, y]"}},
        {"BadAlignment", {"/Canvas/Title", "alignment", "\"middle-center\""}},
    };
    for (const auto& c : cases) {
        std::string error;
        // The same name serves as file name and scene name, so "BadAnchor" loads
        // invalid/BadAnchor.json below the scene folder.
        const std::string file = std::string(SL_UI_SCENES) + "/invalid/" + c.file + ".json";
        // Not fatal, so one scene that loads by mistake does not hide the results of the others.
        EXPECT_EQ(SceneLoader::load(file, c.file, error), nullptr) << c.file;
        for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.file << ": " << error;
    }
}

}  // namespace
}  // namespace sl::test
