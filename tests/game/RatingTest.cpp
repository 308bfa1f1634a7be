// The menu's rate panel: stars, its two buttons, the in-app review and the
// thank-you that replaces the rate button for good.
#include "MenuSession.h"

namespace menu {
namespace {

// Opens the menu's rate panel and follows each way out of it: the thank-you, the close button and
// the rate button with its review. The stars pressed decide which of the two buttons is offered.
// The thank-you stores the rating and changes the main screen for later visits, while the other
// two ways leave the store as it was. The review tests first ask whether the console knows the
// review commands and are skipped if it doesn't.
const std::string kFrame = "/Canvas/RatePanel/Frame";
const std::string kRateBtn = kFrame + "/RateBtn";
const std::string kThanku = kFrame + "/ThankuBtn";
// Star colours are compared as reply text, so the digits must match the way the console prints
// them.
const std::string kLit = "ok 1 0.92156863 0.015686275 1";
const std::string kUnlit = "ok 0.42 0.44 0.5 1";

std::string star(int i) { return kFrame + "/Star" + std::to_string(i); }

class RatePanel : public Menu {
protected:
    void SetUp() override {
        // The base set-up has to reach the main screen first, because the rate panel is opened
        // from a button there.
        Menu::SetUp();
        press("/Canvas/MainPanel/RateMain");
        game.ok("wait 0.5");  // the frame's fade ends
    }
    int litStars() {
        int lit = 0;
        for (int i = 0; i < 5; ++i) {
            const std::string c = game.ok("get color " + star(i));
            EXPECT_TRUE(c == kLit || c == kUnlit) << c;
            lit += c == kLit;
            if (c == kLit) {
                // The count must equal the star's place, or there is a gap before it. With star 0
                // dark and star 1 lit, the count is 1 where 2 is expected.
                EXPECT_EQ(lit, i + 1) << "stars light from the first";
            }
        }
        return lit;
    }
    // The console answers review calls only once the store-review commands are installed.
    bool reviewScripted() { return game.send("review succeed").final == "ok"; }
};

TEST_F(RatePanel, OpensWithNoStarLitAndNeitherButtonAndAClosableCloseButton) {
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(active(kRateBtn));
    EXPECT_FALSE(active(kThanku));
    EXPECT_TRUE(interactable(kFrame + "/CloseBtn")) << "the rate button's second binding enables it";
    EXPECT_EQ(game.ok("get tween " + kFrame), "ok 1");
}

TEST_F(RatePanel, StarsLightUpToThePressedOneAndTheFourthOffersTheRateButton) {
    struct Step {
        int star, lit;
        bool rate;
    };
    // Pressing star i lights i + 1 stars. The order goes down as well as up, so that stars lit
    // earlier must go dark again: from four with star 3 to two with star 1.
    const Step steps[] = {{2, 3, false}, {3, 4, true}, {1, 2, false}, {0, 1, false}, {4, 5, true}};
    for (const Step& s : steps) {
        press(star(s.star));
        SCOPED_TRACE("star " + std::to_string(s.star));
        EXPECT_EQ(litStars(), s.lit);
        EXPECT_EQ(active(kRateBtn), s.rate);
        // Once a star is pressed, one of the two buttons is offered; before that both are hidden.
        EXPECT_EQ(active(kThanku), !s.rate);
    }
}

TEST_F(RatePanel, ThankYouRecordsTheRatingAndSwapsTheRateButtonForGood) {
    press(star(1));
    press(kThanku);
    EXPECT_EQ(storeInt("Rate"), 1);
    EXPECT_FALSE(active("/Canvas/RatePanel"));
    EXPECT_FALSE(active("/Canvas/MainPanel/RateMain"));
    EXPECT_TRUE(active("/Canvas/MainPanel/RateDummy"));
    // Coming back from a level starts the menu again, so the swap must also hold after its start
    // steps have run.
    playLevelAndReturn(1);
    EXPECT_FALSE(active("/Canvas/MainPanel/RateMain"));
    EXPECT_TRUE(active("/Canvas/MainPanel/RateDummy"));
}

TEST_F(RatePanel, CloseRecordsNothing) {
    game.ok("set active " + kFrame + "/Warning true");
    press(kFrame + "/CloseBtn");
    EXPECT_FALSE(active("/Canvas/RatePanel"));
    // The object's own flag is read here, since the closed panel above it would hide the warning
    // in any case.
    EXPECT_EQ(game.ok("get self-active " + kFrame + "/Warning"), "ok false");
    EXPECT_EQ(storeInt("Rate"), 0);
    EXPECT_TRUE(active("/Canvas/MainPanel/RateMain"));
}

TEST_F(RatePanel, RateAsksForTheReviewAndClosesAfterOneAndAHalfSecondsKeepingTheRateButton) {
    if (!reviewScripted()) GTEST_SKIP() << "this console has no review commands";
    press(star(4));
    const ConsoleReply pressed = game.send("press " + kRateBtn);
    EXPECT_EQ(countOf(pressed.events, "event review request"), 1);
    EXPECT_EQ(countOf(pressed.events, "event review launch"), 0) << "the answer comes in a later frame";
    // The request is answered in a later frame, and the launch follows from that answer.
    game.ok("frames 2");
    EXPECT_EQ(countOf(game.allEvents(), "event review launch"), 1) << "a granted request launches the flow";
    // Together with the two frames this is a little over 1.3 seconds after the press, and the next
    // wait goes past 1.5.
    game.ok("wait 1.3");
    EXPECT_TRUE(active("/Canvas/RatePanel"));
    game.ok("wait 0.2");
    EXPECT_FALSE(active("/Canvas/RatePanel"));
    EXPECT_EQ(storeInt("Rate"), 0);
    EXPECT_TRUE(active("/Canvas/MainPanel/RateMain"));
}

TEST_F(RatePanel, AFailedReviewRequestLaunchesNothingAndThePanelStillCloses) {
    if (!reviewScripted()) GTEST_SKIP() << "this console has no review commands";
    // This must follow the check above, which has just set the answer to success.
    game.ok("review fail");
    press(star(3));
    press(kRateBtn);
    game.ok("wait 1.6");
    EXPECT_EQ(countOf(game.allEvents(), "event review request"), 1);
    EXPECT_EQ(countOf(game.allEvents(), "event review launch"), 0);
    EXPECT_FALSE(active("/Canvas/RatePanel"));
    EXPECT_EQ(storeInt("Rate"), 0);
}

// No rate panel is opened here, so the one init event comes from the game's own start. The trip to
// a level enters the menu a second time, and that must add neither an object nor an event.
TEST_F(Menu, TheStoreInitialiserReadiesTheReviewOnceAndStaysOne) {
    if (game.send("review succeed").final != "ok") GTEST_SKIP() << "this console has no review commands";
    playLevelAndReturn(1);
    game.ok("frames 2");
    EXPECT_EQ(game.ok("get count RuStoreInit"), "ok 1");
    EXPECT_EQ(game.ok("get RuStoreInit.Instance"), "ok /RuStoreInit");
    EXPECT_EQ(countOf(game.allEvents(), "event review init"), 1);
}

}  // namespace
}  // namespace menu
