// The store-review stand-in in-process: when answers arrive, what the desktop dialog
// does, and the console's review command and events.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/Console.h"
#include "core/ClassInfo.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "review/ReviewCommands.h"
#include "review/ReviewDialog.h"
#include "review/ReviewManager.h"

namespace {

// Builds a small scene with a dialog and its closed panel, and collects the answers in the order
// they arrive. The raw pointers stay valid because the engine owns the active scene. Callbacks
// hold a pointer to the fixture while the manager outlives it, so each test runs a frame after its
// last request to leave nothing pending.
class Review : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = std::make_unique<sl::Scene>("Review");
        auto root = std::make_unique<sl::GameObject>("Dialog");
        dialog = root->addComponent<sl::ReviewDialog>();
        auto panelObject = std::make_unique<sl::GameObject>("Panel");
        panelObject->setActive(false);
        panel = root->addChild(std::move(panelObject));
        // The panel is wired through the class's field table, by name. A wrong name or type comes
        // back as an error text, and an empty text means it was set.
        const std::string error =
            sl::ReviewDialog::staticClass().field("panel")->set(dialog, sl::Value(static_cast<sl::Object*>(panel)));
        ASSERT_EQ(error, "");
        dialogObject = scene->addRoot(std::move(root));
        engine.activateScene(std::move(scene));
        // The manager is one instance for the whole process, so settings made by an earlier test
        // would carry over unless both are put back here.
        review.setScripted(false);
        review.setAnswer(sl::ReviewAnswer::Succeed);
    }
    void frame() { engine.runFrame(engine.frameSeconds()); }
    // The manager takes the failure callback first and the success callback second; each test
    // passes them in that order.
    sl::ReviewManager::Callback record(const std::string& what) {
        return [this, what] { answers.push_back(what); };
    }

    sl::Engine engine{sl::Engine::Options{"", true}};
    sl::ReviewManager& review = sl::ReviewManager::instance();
    sl::GameObject* dialogObject = nullptr;
    sl::GameObject* panel = nullptr;
    sl::ReviewDialog* dialog = nullptr;
    std::vector<std::string> answers;
};

TEST_F(Review, ScriptedAnswersComeInTheNextFrameAndOnlyOne) {
    review.setScripted(true);
    for (auto [answer, expected] : {std::pair{sl::ReviewAnswer::Succeed, "success"}, {sl::ReviewAnswer::Fail, "failure"}}) {
        answers.clear();
        review.setAnswer(answer);
        review.requestReviewFlow(record("failure"), record("success"));
        // Both calls are made within one frame and both are answered by the next, giving two equal
        // entries; the frame after that must add none.
        review.launchReviewFlow(record("failure"), record("success"));
        EXPECT_TRUE(answers.empty()) << "never inside the call";
        frame();
        EXPECT_EQ(answers, (std::vector<std::string>{expected, expected}));
        frame();
        EXPECT_EQ(answers.size(), 2u);
    }
}

// A launch made from inside a callback must not be answered in the same round of answers: frame
// one gives only "granted", frame two adds "launched".
TEST_F(Review, ACallbackThatAsksAgainIsAnsweredAFrameLater) {
    review.setScripted(true);
    review.requestReviewFlow(record("failure"), [this] {
        answers.push_back("granted");
        review.launchReviewFlow(record("failure"), record("launched"));
    });
    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"granted"});
    frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"granted", "launched"}));
}

// The announcement is made during the call itself: all three names are there before any frame has
// run.
TEST_F(Review, EveryCallIsAnnounced) {
    std::vector<std::string> calls;
    sl::Connection id = sl::ReviewManager::calls().connect([&](const std::string& c) { calls.push_back(c); });
    EXPECT_TRUE(review.init());
    review.requestReviewFlow(nullptr, nullptr);
    review.launchReviewFlow(nullptr, nullptr);
    // The slot refers to the local list, so it must be cut off before that list goes away.
    id.disconnect();
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "request", "launch"}));
    frame();  // empty callbacks are skipped, not called
}

// With scripting off, the set answer, still Succeed from the setup, does not decide a launch:
// dismissing gives "failure" all the same. A launch takes one frame to open the panel, the choice
// closes it at once, and the answer follows a frame later.
TEST_F(Review, TheDesktopDialogAnswersFromItsButtons) {
    review.requestReviewFlow(record("failure"), record("success"));
    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"success"}) << "the desktop always has a flow";
    for (auto [button, expected] : {std::pair{"submit", "success"}, {"dismiss", "failure"}}) {
        answers.clear();
        review.launchReviewFlow(record("failure"), record("success"));
        EXPECT_FALSE(panel->activeSelf());
        frame();
        EXPECT_TRUE(panel->activeSelf()) << "opened in the frame after the launch";
        EXPECT_TRUE(answers.empty()) << "no answer until the player chooses";
        // The word is wrapped in a string so that the text is compared and not the pointer.
        std::string(button) == "submit" ? dialog->submit() : dialog->dismiss();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(answers.empty());
        frame();
        EXPECT_EQ(answers, std::vector<std::string>{expected}) << button;
    }
}

// A launch must end in an answer even if nobody can choose: once when the dialog is switched off
// while open, and once when none is active at launch.
TEST_F(Review, ADialogLeftOpenOrMissingFails) {
    review.launchReviewFlow(record("failure"), record("success"));
    frame();
    dialogObject->setActive(false);  // the scene goes away under it
    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"failure"});
    answers.clear();
    review.launchReviewFlow(record("failure"), record("success"));
    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"failure"}) << "no live dialog";
}

TEST_F(Review, TheConsoleScriptsTheAnswersAndShowsTheCalls) {
    std::ostringstream out;
    sl::Console console(engine, out);
    console.install(sl::ReviewCommands::layer());
    EXPECT_TRUE(review.scripted()) << "under the console no dialog opens by itself";
    console.execute("review fail");
    // A bad word is refused and leaves the earlier setting alone, so the request below is still
    // answered with "failure".
    console.execute("review maybe");
    review.requestReviewFlow(record("failure"), record("success"));
    console.execute("frames 1");
    console.execute("review succeed");
    review.requestReviewFlow(record("failure"), record("success"));
    console.execute("frames 1");
    console.execute("review");
    EXPECT_EQ(answers, (std::vector<std::string>{"failure", "success"}));
    std::vector<std::string> lines;
    std::istringstream written(out.str());
    for (std::string line; std::getline(written, line);) lines.push_back(line);
    // One reply for each of the six commands, plus an event line for each of the two requests. The
    // requests are made from code, so they write only the event, ahead of the "ok" of the
    // following "frames 1". Asserted because the lines are indexed next.
    ASSERT_EQ(lines.size(), 8u) << out.str();
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[1].rfind("err review: ANSWER must be fail or succeed", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "event review request");
    EXPECT_EQ(lines[3], "ok");
    EXPECT_EQ(lines[5], "event review request");
    // A bare "review" is an error and changes nothing.
    EXPECT_EQ(lines[7].rfind("err", 0), 0u) << "the answer word is required";
}

}  // namespace
