// The console protocol, case by case: each case feeds lines to a fresh game and
// expects exactly these output lines.
#include <string>
#include <vector>

#include "ConsoleFixture.h"

namespace sl::test {
namespace {

struct ProtocolCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores; GoogleTest does not accept a space or a dash there.
    const char* name;
    // The lines as a user would type them, with C++ escaping on top: "A \\\"b\\\"" in the source
    // reaches the console as "A \"b\"", which it reads as the text A "b". No line ends in a
    // newline, since run() passes them to execute() one at a time.
    std::vector<std::string> input;
    // Does not pair up with the input line by line. Events come before the answer of the command
    // they happen in, so one line can produce several: "call Probe.chatter" gives seven events and
    // then its "ok", eight lines in all. To find the answer to a given input line, count the lines
    // starting with "ok" or "err" and skip those starting with "event".
    std::vector<std::string> output;
};

// GoogleTest prints the parameter of a failed case with this and so shows the name instead of raw
// bytes. It has to stay in the namespace of ProtocolCase, where argument-dependent lookup finds
// it.
std::ostream& operator<<(std::ostream& os, const ProtocolCase& c) { return os << c.name; }

// Waits are counted in frames, 60 a second by default: "wait 1" makes 60 ticks, "wait 0" still
// runs one (61), "wait 0.01" is shorter than a frame and also runs one (62), and "wait 0.5" adds
// 30 (92). At frame rate 30 a second gives 30 ticks even with time scale 0, and rate -1 goes back
// to 60, hence 90. Other numbers start from the scene: count 3 becomes 4 with "add" and 9 with
// "add 5", and step 0.5 becomes 1.5 and then 0.75. A change to the Alpha scene therefore changes
// the answers here.
const std::vector<ProtocolCase> kCases = {
    // Time: frames, wait (real time, at least one frame), time scale and frame rate.
    {"FramesRunExactlyN",
     {"get Probe.ticks", "frames 3", "get Probe.ticks", "frames 0", "get Probe.ticks"},
     {"ok 0", "ok", "ok 3", "ok", "ok 3"}},
    {"WaitRunsFramesOfRealTime",
     {"wait 1", "get Probe.ticks", "wait 0", "get Probe.ticks", "wait 0.01", "get Probe.ticks", "wait 0.5",
      "get Probe.ticks"},
     {"ok", "ok 60", "ok", "ok 61", "ok", "ok 62", "ok", "ok 92"}},
    {"WaitFollowsTheFrameRateNotTheTimeScale",
     {"set framerate 30", "get framerate", "set timescale 0", "wait 1", "get Probe.ticks", "set framerate -1",
      "get framerate", "wait 1", "get Probe.ticks"},
     {"ok", "ok 30", "ok", "ok", "ok 30", "ok", "ok -1", "ok", "ok 90"}},
    {"TimeScale",
     {"get timescale", "set timescale 0.2", "get timescale", "set timescale 15", "get timescale"},
     {"ok 1", "ok", "ok 0.2", "ok", "ok 15"}},
    {"RoutineEventsComeWithTheCommandTheyHappenIn",
     {"call Probe.later", "wait 0.9", "wait 0.2"},
     {"ok", "ok", "event log \"later\"", "ok"}},

    // References of every form.
    {"ClassReferences",
     {"get Probe.count", "get Probe[0].title", "get Probe[1].count", "get Probe[1].title", "find Probe",
      "find Probe[1]", "find Probe[2]"},
     {"ok 3", "ok \"Level - 4\"", "ok 10", "ok \"second\"", "ok /Game", "ok /Second", "ok none"}},
    {"PathReferencesSearchTheObjectsComponents",
     {"get /Game.count", "get /Second.title", "get /Game.clip", "get /Hidden.count", "find /Canvas/Panel/Play",
      "find /Nope"},
     {"ok 3", "ok \"second\"", "ok \"beep\"", "ok 0", "ok /Canvas/Panel/Play", "ok none"}},
    {"TagReferencesCountLiveObjectsOnly",
     {"find Coin[0]", "find Coin[1]", "find Coin[2]", "get count Coin", "get position Coin[1]", "get count Nothing"},
     {"ok /Coins/Coin1", "ok /Coins/Coin2", "ok none", "ok 2", "ok 0 0 0", "ok 0"}},
    {"FieldsOfEveryKind",
     {"get Probe.step", "get Probe.offset", "get Probe.tint", "get Probe.target", "get Probe.partner",
      "get Probe.items", "get Probe.ticks"},
     {"ok 0.5", "ok 1.5 -1 0", "ok 1 0 0 1", "ok /Canvas/Panel", "ok /Second", "ok [/Coins/Coin1, /Coins/Coin2, none]",
      "ok 0"}},
    {"ListEntriesAndObjectFields",
     {"get Probe.items[1]", "get Probe.items[2]", "get length Probe.items", "find Probe.items[0]",
      "find Probe.items[2]", "find Probe.items[9]", "find Probe.target", "get Probe.partner.count",
      "get active Probe.items[1]"},
     {"ok /Coins/Coin2", "ok none", "ok 3", "ok /Coins/Coin1", "ok none", "ok none", "ok /Canvas/Panel", "ok 10",
      "ok true"}},
    {"StaticFieldsWithoutALiveComponent",
     {"get count Marker", "get Marker.version", "get Marker.motto", "set Marker.version 4", "get Marker.version",
      "find Marker", "get Marker.weight"},
     {"ok 0", "ok 3", "ok \"hi\"", "ok", "ok 4", "ok none",
      "err get: no live Marker (without one only its static fields can be reached)"}},
    {"QuotedPathsMayHoldSpaces",
     {"get active \"/Coins/Gold Coin\"", "get self-active \"/Coins/Gold Coin\"", "get exists \"/Coins/Gold Coin\""},
     {"ok false", "ok false", "ok true"}},

    // Objects.
    {"ObjectState",
     {"get active /Hidden", "get self-active /Hidden/Inner", "get active /Hidden/Inner", "get exists /Hidden/Inner",
      "get exists /Nope", "get exists Coin[5]", "get active Probe[1]"},
     {"ok false", "ok true", "ok false", "ok true", "ok false", "ok false", "ok true"}},
    {"Transforms",
     {"get position /Canvas/Panel", "get euler /Canvas/Panel", "get position Probe"},
     {"ok 1.5 -1 0", "ok 0 90 0", "ok 0 0 0"}},
    {"Children",
     {"get children /Canvas/Panel", "get child /Canvas/Panel 0", "get child /Canvas/Panel 3",
      "get children /Coins/Coin1", "get child /Canvas/Panel 4"},
     {"ok 4", "ok /Canvas/Panel/Play", "ok /Canvas/Panel/Elsewhere", "ok 0",
      "err get child: /Canvas/Panel has 4 children; there is no child 4"}},
    {"Buttons",
     {"get interactable /Canvas/Panel/Play", "get interactable /Canvas/Panel/Locked", "get interactable /Game"},
     {"ok true", "ok false", "err get interactable: /Game has no Button"}},
    {"DestroyedObjectsAreGone",
     {"call Probe.destroyTarget", "get exists /Canvas/Panel", "frames 1", "get exists /Canvas/Panel",
      "get Probe.target", "find Probe.target", "get exists Probe.target", "get children /Canvas"},
     {"ok", "ok false", "ok", "ok false", "ok none", "ok none", "ok false", "ok 0"}},

    // Operations and their arguments.
    {"CallPicksTheOverloadByArgument",
     {"call Probe.add", "get Probe.count", "call Probe.add 5", "get Probe.count", "call /Second.add",
      "call Probe[1].add -2", "get Probe[1].count"},
     {"ok", "ok 4", "ok", "ok 9", "ok", "ok", "ok 9"}},
    {"CallArgumentsOfEveryKind",
     {"call Probe.scale 3", "get Probe.step", "call Probe.scale 0.5", "get Probe.step",
      "call Probe.rename \"A \\\"b\\\"\"", "get Probe.title", "call Probe.point /Coins/Coin2", "get Probe.target",
      "call Probe.point Coin[0]", "get Probe.target", "call Probe.point Probe[1]", "get Probe.target",
      "call Probe.point none", "get Probe.target", "call Probe.point Probe.items[1]", "get Probe.target"},
     {"ok", "ok 1.5", "ok", "ok 0.75", "ok", "ok \"A \\\"b\\\"\"", "ok", "ok /Coins/Coin2", "ok", "ok /Coins/Coin1",
      "ok", "ok /Second", "ok", "ok none", "ok", "ok /Coins/Coin2"}},
    {"SetFields",
     {"set Probe.count 42", "get Probe.count", "set Probe.title \"x y\"", "get Probe.title", "set /Second.step 2.5",
      "get Probe[1].step", "set Probe.target /Coins", "get Probe.target", "set Probe.ticks 7", "get Probe.ticks"},
     {"ok", "ok 42", "ok", "ok \"x y\"", "ok", "ok 2.5", "ok", "ok /Coins", "ok", "ok 7"}},
    {"BoundListsEveryButtonBoundToThatOperation",
     {"bound Probe.add", "bound /Game.add", "bound Probe[1].add", "bound Probe.rename"},
     {"ok /Canvas/Panel/Play /Canvas/Panel/Plus /Canvas/Panel/Locked",
      "ok /Canvas/Panel/Play /Canvas/Panel/Plus /Canvas/Panel/Locked", "ok /Canvas/Panel/Elsewhere", "ok"}},

    // The progress store.
    {"StoreRoundTrip",
     {"get store Coins", "set store Coins 25", "get store Coins", "set store Coins -2147483648", "get store Coins",
      "get store-text Name", "set store-text Name \"Ann \\\"A\\\" Lee\"", "get store-text Name",
      "set store \"two words\" 3", "get store \"two words\"", "get store-text Coins"},
     {"ok 0", "ok", "ok 25", "ok", "ok -2147483648", "ok \"\"", "ok", "ok \"Ann \\\"A\\\" Lee\"", "ok", "ok 3",
      "ok \"\""}},

    // Scenes, device, audio.
    {"SceneSwitchEventsInOrder",
     {"get scene", "set scene Beta", "get scene", "get Probe.count", "get count Coin"},
     {"ok \"Alpha\"", "event music off", "event scene Beta", "ok", "ok \"Beta\"", "ok 7", "ok 0"}},
    {"GameSceneLoadsShowInTheFrameTheyHappen",
     {"call Probe.load \"Beta\"", "frames 1"},
     {"ok", "event music off", "event scene Beta", "ok"}},
    {"NetworkAndVolume",
     {"get network", "set network off", "get network", "set network on", "get network", "get volume"},
     {"ok on", "ok", "ok off", "ok", "ok on", "ok 1"}},
    {"MusicEvents",
     {"call Probe.point /Music", "call Probe.showTarget false", "call Probe.showTarget true"},
     {"ok", "event music off", "ok", "event music on", "ok"}},
    {"EveryEventKindInOrder",
     {"call Probe.chatter"},
     {"event log \"one\"", "event analytics level_start level_index=3", "event link https://example.com/x",
      "event sound /Game", "event analytics shop item=\"car\" price=2.5 new=true", "event log \"two\"", "event quit",
      "ok"}},

    // Commands of the platform's layers, in a console built without them.
    {"LaterLayersCommandsAreRefused",
     {"press /Canvas/Panel/Play", "get text /Canvas", "enter /Game", "get velocity /Game", "screenshot a.png",
      "get steering", "ad rewarded", "review fail", "get tween /Game", "get Probe.count"},
     {"err press: the UI layer is not built yet", "err get text: the UI layer is not built yet",
      "err enter: the physics layer is not built yet", "err get velocity: the physics layer is not built yet",
      "err screenshot: the render layer is not built yet", "err get steering: the vehicle package is not built yet",
      "err ad: the ad SDK layer is not built yet", "err review: the store-review SDK layer is not built yet",
      "err get tween: the tween layer is not built yet", "ok 3"}},
};

// ConsoleFixture is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base. GoogleTest builds a new object for each case, and SetUp()
// puts the statics back, so Marker.version is 3 again after the case that sets it to 4.
class ProtocolTest : public ConsoleFixture, public ::testing::WithParamInterface<ProtocolCase> {};

// The whole session goes through one run() and is compared at the end, so a missing, extra or
// misplaced line fails the case. An "err" does not stop it: the lines after it still run and must
// answer as listed.
TEST_P(ProtocolTest, WritesExactlyTheExpectedLines) { EXPECT_EQ(run(GetParam().input), GetParam().output); }

// The names make a case easy to pick with a filter, as in
// Console/ProtocolTest.WritesExactlyTheExpectedLines/TimeScale. Without this function the cases
// would be numbered by position, and a new case in the middle would renumber those after it.
INSTANTIATE_TEST_SUITE_P(Console, ProtocolTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProtocolCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sl::test
