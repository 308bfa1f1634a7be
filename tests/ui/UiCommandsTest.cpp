// The UI's console commands, through the real console.
#include <memory>
#include <sstream>

#include "ConsoleTranscript.h"
#include "UiFixture.h"
#include "store/ProgressStore.h"
#include "store/Store.h"
#include "ui/ButtonCommands.h"
#include "ui/UiCommands.h"

namespace sl::test {
namespace {

// Sends command lines to a console carrying both the UI and the button command layers, and
// compares the replies as whole strings or by their opening words. The scene "Hits" runs in the
// fixture's headless engine, and the commands share the fixture's input, so a changed window size
// moves where taps land. An in-memory store is put in use before the scene opens and taken out
// before it is destroyed. The counter in the scene shows what the accepted presses did.
class UiCommandsTest : public UiFixture {
protected:
    void SetUp() override {
        Store::use(store_.get());
        open("Hits");
        console_ = std::make_unique<ConsoleTranscript>(engine);
        console_->install(UiCommands::layer(&input));
        console_->install(ButtonCommands::layer());
    }
    // The console goes first, then the global store pointer is cleared. The store itself dies
    // later, with the fixture's members, so the pointer must not outlive this call.
    void TearDown() override {
        console_.reset();
        Store::use(nullptr);
    }

    std::string answer(const std::string& line) { return console_->answer(line); }

    std::unique_ptr<ProgressStore> store_ = ProgressStore::inMemory();
    std::unique_ptr<ConsoleTranscript> console_;
};

TEST_F(UiCommandsTest, AnswersAsTheConsoleContractSays) {
    // The rows run in order on one scene. A reply names the element that took the press, which may
    // not be the one asked for: Level2 answers with Lock. The centre is the rectangle's corner
    // plus half its size: 140 + 100 and 310 + 50 give 240 360.
    const struct {
        const char* line;
        const char* reply;
    } cases[] = {
        {"press /Canvas/Level1", "ok /Canvas/Level1"},
        {"press /Canvas/Level2", "ok /Canvas/Lock"},
        {"press /Canvas/Level3", "ok /Canvas/Level3"},
        {"press Button[3]", "ok /Canvas/Level4"},
        {"press /Canvas/Ghost", "err press: /Canvas/Ghost is not a shown UI element"},
        {"press /Counter", "err press: /Counter is not a shown UI element"},
        {"press /Canvas/Background", "err press: nothing at 640 360 takes presses"},
        {"tap 240 360", "ok /Canvas/Level1"},
        {"tap 320.5 330", "ok /Canvas/Level1/Badge"},
        {"tap 640 100", "err tap: nothing at 640 100 takes presses"},
        {"get text /Canvas/Level1/Label", "ok \"Level 1\""},
        {"get text /Canvas/Level1", "err get text: /Canvas/Level1 has no Text"},
        {"get color /Canvas/Level4", "ok 1 0.5 0.25 1"},
        {"get color /Canvas/Level1/Label", "ok 0 0 0 1"},
        {"get color /Counter", "err get color: /Counter has no Image or Text"},
        {"get fill /Canvas/Meter", "ok 1"},
        {"get fill /Canvas/Level1/Label", "err get fill: /Canvas/Level1/Label has no Image"},
        {"get interactable /Canvas/Level3", "ok false"},
        {"get ui-rect /Canvas/Level1", "ok 140 310 200 100"},
        {"get ui-center /Canvas/Level1", "ok 240 360"},
        {"get ui-rect /Canvas", "ok 0 0 1280 720"},
        {"get ui-rect /Canvas/Ghost", "err get ui-rect: /Canvas/Ghost is not a shown UI element"},
        {"get ui-rect /Counter", "err get ui-rect: /Counter is not a shown UI element"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(c.line), c.reply) << c.line;
    // Summed over the whole table, so a new press row can change it. It is not the number of ok
    // presses and taps, which is six.
    EXPECT_EQ(counter().total(), 1 + 4 + 1 + 1);
}

TEST_F(UiCommandsTest, BadArgumentsAreRefused) {
    // Searching from position 0 finds the text only at the very start, so this is a prefix check.
    EXPECT_EQ(answer("tap left 3").rfind("err tap: ", 0), 0u);
    EXPECT_EQ(answer("tap 3").rfind("err ", 0), 0u);
    EXPECT_EQ(answer("press /Canvas/Nowhere").rfind("err press: ", 0), 0u);
    EXPECT_EQ(counter().total(), 0);
}

TEST_F(UiCommandsTest, TapsFollowTheInputWindowSize) {
    input.setWindowSize(2340, 1080);
    // The scale is 1080 / 720 = 1.5. Level1 lies 400 units left of the centre, so x is 1170 - 600
    // = 570 and y is 360 * 1.5 = 540.
    EXPECT_EQ(answer("tap 570 540"), "ok /Canvas/Level1");
    EXPECT_EQ(answer("press /Canvas/Level4"), "ok /Canvas/Level4");
}

// An upright window shows the canvas in a centred landscape band, 1080 x 608 here
// (1.5 pixels per unit with the height matched): taps and rectangles are in window pixels.
TEST_F(UiCommandsTest, AnUprightWindowShowsTheCanvasInItsBand) {
    input.setWindowSize(1080, 2400);
    // The bars share the rest of the height: (2400 - 608) / 2 = 896.
    EXPECT_EQ(answer("get ui-rect /Canvas"), "ok 0 896 1080 608");
    const float k = 608.0f / 720;
    const float x = 540 - 400 * k, y = 896 + 304;
    EXPECT_EQ(answer("get ui-center /Canvas/Level1"), "ok " + formatFloat(x) + " " + formatFloat(y));
    EXPECT_EQ(answer("tap " + formatFloat(x) + " " + formatFloat(y)), "ok /Canvas/Level1");
    EXPECT_EQ(answer("tap 540 100").rfind("err tap: nothing at", 0), 0u) << "the bar above takes nothing";
}

TEST_F(UiCommandsTest, GameChangesShowInTheAnswers) {
    component<Text>("/Canvas/Level1/Label").setText("Level - 4");
    component<Image>("/Canvas/Level4").setColor({0, 0.25f, 1, 0.5f});
    component<Image>("/Canvas/Meter").setFillAmount(0.2f);
    // No frame is stepped after the changes, so the answers must come from the components' present
    // values.
    EXPECT_EQ(answer("get text /Canvas/Level1/Label"), "ok \"Level - 4\"");
    EXPECT_EQ(answer("get color /Canvas/Level4"), "ok 0 0.25 1 0.5");
    EXPECT_EQ(answer("get fill /Canvas/Meter"), "ok 0.2");
}

}  // namespace
}  // namespace sl::test
