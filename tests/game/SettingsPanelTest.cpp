// The settings panel: the control scheme buttons and the sound and music switches.
#include "LevelSession.h"
#include "MenuSession.h"

namespace menu {
namespace {

const std::string kPanel = "/Canvas/ControlPanel/Frame";
const std::string kClick = "event sound /Canvas/GuiSound";
// Whole replies of the colour query, red, green, blue and alpha, compared as text.
const std::string kGreen = "ok 0 1 0 1";
const std::string kWhite = "ok 1 1 1 1";

class SettingsPanel : public Menu {
protected:
    // Presses the button and then lets the panel settle, since marks and colours read too early
    // would not yet be the final ones.
    void openPanel() {
        press("/Canvas/MainPanel/SettingsBtn");
        game.ok("frames 1");  // the panel's start marks the scheme
        game.ok("wait 0.5");  // the frame's fade ends
    }
    // Counts the click sounds raised by this one press, so 0 means that the press was silent.
    int clicks(const std::string& control) { return countOf(game.send("press " + control).events, kClick); }
};

TEST_F(SettingsPanel, TheSchemeInForceIsTheOneThatCannotBeChosenAndAChoiceTurnsGreen) {
    openPanel();
    const char* schemes[] = {"/Buttons", "/Tilt", "/Steering"};
    // The package's default is the buttons scheme; a first opening shows no green.
    for (const char* s : schemes) {
        // This compares pointers, not text. It works because s is copied out of the same array as
        // schemes[0].
        EXPECT_EQ(interactable(kPanel + s), s != schemes[0]) << s;
        EXPECT_EQ(game.ok("get color " + kPanel + s), kWhite) << s;
    }
    // Runs parallel to schemes: one index picks the button and the setting it must store.
    const char* packageSetting[] = {"buttons", "tilt", "wheel"};
    // Starts at 2 because the scheme in force, 0, cannot be pressed, and each later choice also
    // differs from the one before it.
    for (int chosen : {2, 1, 0}) {
        press(kPanel + schemes[chosen]);
        // Sent without demanding success, because a console without this command still has the
        // buttons to check.
        const std::string steering = game.send("get steering").final;
        if (steering.rfind("ok", 0) == 0) {
            EXPECT_EQ(steering, std::string("ok ") + packageSetting[chosen]);
        }
        // All three are looked at after each choice, so a button that kept its green or stayed
        // locked from the choice before is caught too.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string("chose ") + schemes[chosen] + ", looking at " + schemes[i]);
            EXPECT_EQ(interactable(kPanel + schemes[i]), i != chosen);
            EXPECT_EQ(game.ok("get color " + kPanel + schemes[i]), i == chosen ? kGreen : kWhite);
        }
    }
}

// One mark under the scheme in force, from the first opening on, and the tilt hint with
// tilt alone.
TEST_F(SettingsPanel, TheSchemeInForceCarriesTheOneChosenMarkAndTiltItsHint) {
    openPanel();
    const char* schemes[] = {"/Buttons", "/Tilt", "/Steering"};
    const auto expectChosen = [&](int chosen) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(game.ok("get active " + kPanel + schemes[i] + "/Chosen"), i == chosen ? "ok true" : "ok false")
                << schemes[i];
        EXPECT_EQ(game.ok("get active " + kPanel + "/TiltHint"), chosen == 1 ? "ok true" : "ok false");
    };
    expectChosen(0);
    // No entry repeats the scheme in force, starting from 0. Tilt comes twice, so its hint is seen
    // to appear, go away and appear again.
    for (int chosen : {1, 2, 0, 1}) {
        SCOPED_TRACE(schemes[chosen]);
        press(kPanel + schemes[chosen]);
        expectChosen(chosen);
    }
}

// The phone held as the player drives becomes straight: what steering reads from then
// on, in the menu and in the levels, is the tilt away from it.
TEST_F(SettingsPanel, CalibrateTakesThePhonesRestingAngleAsStraightForTheRun) {
    // Doubles as the starting value: the phone is level before the panel opens.
    if (game.send("set tilt 0").final != "ok") GTEST_SKIP() << "this console has no tilt commands";
    openPanel();
    EXPECT_FALSE(active(kPanel + "/TiltCalibrate")) << "offered with tilt alone";
    press(kPanel + "/Tilt");
    EXPECT_TRUE(active(kPanel + "/TiltCalibrate"));
    EXPECT_FALSE(active(kPanel + "/TiltCalibrated"));
    game.ok("set tilt 0.35");
    EXPECT_EQ(clicks(kPanel + "/TiltCalibrate"), 1);
    // The angle held at the press, 0.35, becomes the rest, so the reading is 0.35 - 0.35 = 0. At
    // 0.55 it is 0.55 - 0.35 = 0.2.
    EXPECT_EQ(game.ok("get tilt"), "ok 0");
    EXPECT_TRUE(active(kPanel + "/TiltCalibrated")) << "the player sees it was taken";
    EXPECT_TRUE(active(kPanel + "/TiltHint"));
    game.ok("set tilt 0.55");
    EXPECT_NEAR(numberOf(game.ok("get tilt")), 0.2, 1e-5);

    press("/Canvas/TopBar/SettingBack");
    playLevelAndReturn(1);
    EXPECT_NEAR(numberOf(game.ok("get tilt-rest")), 0.35, 1e-6) << "it lasts for the run";
    openPanel();
    // Shown without pressing Tilt again: the chosen scheme has lasted through the level as well as
    // the rest angle.
    EXPECT_TRUE(active(kPanel + "/TiltCalibrate"));
    EXPECT_FALSE(active(kPanel + "/TiltCalibrated")) << "the note is for the press that took it";
    press(kPanel + "/Buttons");
    EXPECT_FALSE(active(kPanel + "/TiltCalibrate"));
    EXPECT_FALSE(active(kPanel + "/TiltHint"));
}

// With both settings on, no single scheme is in force, so no button is locked. The state has to be
// set before opening, because the panel marks the scheme when it starts.
TEST_F(SettingsPanel, BothPackageSettingsOnLeaveTheButtonsAsTheSceneSetThem) {
    if (game.send("set steering both").final != "ok") GTEST_SKIP() << "this console has no steering commands";
    openPanel();
    for (const char* s : {"/Buttons", "/Tilt", "/Steering"}) EXPECT_TRUE(interactable(kPanel + s)) << s;
    press(kPanel + "/Tilt");
    EXPECT_EQ(game.ok("get steering"), "ok tilt") << "a choice clears the state";
    EXPECT_FALSE(interactable(kPanel + "/Tilt"));
}

// The click is decided by the flag as it was before the press. Switching off finds it still true
// and clicks; switching on finds it still false and is silent.
TEST_F(SettingsPanel, SwitchingEffectsOnIsSilentAndOffClicks) {
    openPanel();
    // The button on show is the one for the change that can be made: SoundOff while effects are
    // on, SoundOn while they are off.
    EXPECT_TRUE(active(kPanel + "/SoundOff"));
    EXPECT_FALSE(active(kPanel + "/SoundOn"));
    EXPECT_EQ(clicks(kPanel + "/SoundOff"), 1) << "the flag is read before it changes";
    EXPECT_EQ(game.ok("get Controls.isFX"), "ok false");
    EXPECT_TRUE(active(kPanel + "/SoundOn"));
    EXPECT_EQ(clicks("/Canvas/TopBar/SettingBack"), 0) << "the menu's buttons are silent too";
    press("/Canvas/MainPanel/SettingsBtn");
    EXPECT_EQ(clicks(kPanel + "/SoundOn"), 0);
    EXPECT_EQ(game.ok("get Controls.isFX"), "ok true");
    // An ordinary button clicks again, which shows that the effects are really back and not just
    // the flag.
    EXPECT_EQ(clicks(kPanel + "/Tilt"), 1);
}

TEST_F(SettingsPanel, OpeningShowsTheSwitchesThatMatchTheFlags) {
    // Both flags are changed behind the panel's back, before it opens, so the right buttons can
    // only come from reading the flags on opening.
    game.ok("set Controls.isFX false");
    game.ok("set Controls.isSound false");
    openPanel();
    EXPECT_TRUE(active(kPanel + "/SoundOn"));
    EXPECT_FALSE(active(kPanel + "/SoundOff"));
    EXPECT_TRUE(active(kPanel + "/MusicOn"));
    EXPECT_FALSE(active(kPanel + "/MusicOff"));
}

TEST_F(SettingsPanel, MusicSwitchedOffInTheMenuStaysOffInTheLevelAndBack) {
    openPanel();
    const ConsoleReply off = game.send("press " + kPanel + "/MusicOff");
    EXPECT_EQ(countOf(off.events, "event music off"), 1);
    EXPECT_EQ(game.ok("get Controls.isSound"), "ok false");
    EXPECT_TRUE(active(kPanel + "/MusicOn"));
    press("/Canvas/TopBar/SettingBack");
    // Leaves the menu for a level and comes back, two chances for the music to be started again
    // against the player's choice.
    playLevelAndReturn(1);
    EXPECT_EQ(game.ok("get Controls.isSound"), "ok false") << "what the level's jingles read";
    EXPECT_EQ(game.ok("get /SoundManager.isPlaying"), "ok false");
    // Looks at the events of the whole session, not of one command, so a restart that was stopped
    // again before the check would be counted too.
    EXPECT_EQ(countOf(game.allEvents(), "event music on"), 1) << "only the boot's";
    openPanel();
    EXPECT_TRUE(active(kPanel + "/MusicOn"));
    // The switch must still work after the round trip: one event, and the music is playing again.
    const ConsoleReply on = game.send("press " + kPanel + "/MusicOn");
    EXPECT_EQ(countOf(on.events, "event music on"), 1);
    EXPECT_EQ(game.ok("get /SoundManager.isPlaying"), "ok true");
}

}  // namespace
}  // namespace menu
