// Bad lines: each gets one `err` line naming what was wrong, and changes nothing.
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "core/Value.h"

namespace sl::test {
namespace {

// One row of the table: a line as it would be typed at the console, and the complete answer
// expected for it.
struct BadLine {
    const char* line;
    const char* answer;
};

// Lets GoogleTest name a row by its line when it prints the parameter; without it the output would
// show the raw bytes of two pointers. It has to stay in the namespace of BadLine, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const BadLine& b) { return os << b.line; }

// Answers are compared whole, so rewording a message means changing its rows here. Many rows also
// depend on the fixture's scene: two live Probes, two objects tagged Coin, no live Marker, and a
// Probe whose count is 3 and whose items has 3 entries. Some limits are derived: 200000 s at 60
// frames a second is 12000000 frames, over the 10000000 allowed, which is 166666.67 s. Columns
// count from 1, so the open quote in the store-text row is at 16. 99999999999 is a readable number
// too big for a 32-bit field, while 99999999999999999999 overflows 64 bits and gets another
// message.
const std::vector<BadLine> kBadLines = {
    // Unknown commands, word counts, quoting.
    {"fly", "err unknown command fly"},
    {"\"frames\" 1", "err unknown command frames"},
    {"frames", "err frames: wrong number of arguments (usage: frames N)"},
    {"frames 1 2", "err frames: wrong number of arguments (usage: frames N)"},
    {"get", "err get: wrong number of arguments (usage: get REF.field)"},
    {"get scene now", "err get scene: wrong number of arguments (usage: get scene)"},
    {"call Probe.add 1 2", "err call: wrong number of arguments (usage: call REF.operation [ARG])"},
    {"get store-text \"K", "err unterminated text starting at column 16"},
    {"get store-text \"K\"x", "err a space must follow the text \"K\""},
    {"set store-text K \"\\q\"", "err bad text \"\\q\": not a valid JSON string"},
    {"get Probe.ti\"tle",
     "err a quote in the middle of the word Probe.ti\"tle (a text is a whole word: \"like this\")"},

    // Numbers out of range or of the wrong form.
    {"frames -1", "err frames: N must be a whole number from 0 to 10000000, not -1"},
    {"frames 99999999999", "err frames: N must be a whole number from 0 to 10000000, not 99999999999"},
    {"frames 99999999999999999999999",
     "err frames: N must be a whole number from 0 to 10000000, not 99999999999999999999999"},
    {"frames 1.5", "err frames: N must be a whole number from 0 to 10000000, not 1.5"},
    {"frames ten", "err frames: N must be a whole number from 0 to 10000000, not ten"},
    {"frames \"3\"", "err frames: N must be a whole number from 0 to 10000000, not \"3\""},
    {"wait -1", "err wait: S must be a number from 0 to 1000000000000, not -1"},
    {"wait nan", "err wait: S must be a number from 0 to 1000000000000, not nan"},
    {"wait inf", "err wait: S must be a number from 0 to 1000000000000, not inf"},
    {"wait 1e400", "err wait: S must be a number from 0 to 1000000000000, not 1e400"},
    {"wait 200000", "err wait: S is too long: at most 10000000 frames (166666.66666666666 s at this frame rate)"},
    {"set timescale -0.5", "err set timescale: X must be a number from 0 to 100, not -0.5"},
    {"set timescale 101", "err set timescale: X must be a number from 0 to 100, not 101"},
    {"set framerate 0",
     "err set framerate: N (or -1: the platform default) must be a whole number from 1 to 1000, not 0"},
    {"set framerate 100000",
     "err set framerate: N (or -1: the platform default) must be a whole number from 1 to 1000, not 100000"},
    {"set store K 2147483648",
     "err set store: INT must be a whole number from -2147483648 to 2147483647, not 2147483648"},
    {"set store K 1.5", "err set store: INT must be a whole number from -2147483648 to 2147483647, not 1.5"},
    {"set store-text K plain", "err set store-text: TEXT must be a quoted text (\"like this\"), not plain"},
    {"set store \"\" 1", "err set store: KEY must not be empty"},
    {"get child /Canvas 99999999999999999999",
     "err get child: K must be a whole number from 0 to 9223372036854775807, not 99999999999999999999"},
    {"set network maybe", "err set network: the network must be on or off, not maybe"},
    {"set load-time Nope 1", "err set load-time: no scene Nope in the build list"},
    {"set load-time Beta -1", "err set load-time: S must be a number from 0 to 1000000, not -1"},
    {"set scene Nope", "err set scene: no scene Nope in the build list"},

    // References.
    {"get nothing", "err get: unknown get command nothing (nor is it a field reference such as Class.field)"},
    {"get Nope.count", "err get: unknown class Nope (a tag is written with an index: Nope[0])"},
    {"get Probe.nope", "err get: Probe has no field nope"},
    {"get Probe[5].count", "err get: Probe[5]: there are 2 live Probes"},
    {"get Coin[0].x", "err get: no component of Coin[0] has a field x"},
    {"get Coin[7].x", "err get: Coin[7]: 2 live objects are tagged Coin"},
    {"get Probe.count[0]", "err get: Probe.count is not a list"},
    {"get Probe.items[9]", "err get: Probe.items has 3 entries"},
    {"get Probe.count.x", "err get: Probe.count holds 3, not an object"},
    {"get Probe.", "err get: bad reference Probe.: a field name must follow the dot"},
    {"get Probe..count", "err get: bad reference Probe..count: a field name must follow the dot"},
    {"get Probe[x].count",
     "err get: bad reference Probe[x].count: an index is a whole number 0 or more in brackets, like [2]"},
    {"get Probe[-1].count",
     "err get: bad reference Probe[-1].count: an index is a whole number 0 or more in brackets, like [2]"},
    {"get Probe[1.count",
     "err get: bad reference Probe[1.count: an index is a whole number 0 or more in brackets, like [2]"},
    {"get Probe[99999999999999999999999].count",
     "err get: bad reference Probe[99999999999999999999999].count: index 99999999999999999999999 is too large"},
    {"get Probe[0]x", "err get: bad reference Probe[0]x: expected .field after Probe[0]"},
    {"get //Game.count", "err get: bad object path //Game (write /Root/Child)"},
    {"get /Nope.count", "err get: no object /Nope"},
    {"get Probe.partner.partner.count", "err get: Probe.partner.partner holds none"},
    {"get Marker[0].version", "err get: Marker[0]: there are 0 live Markers"},
    {"get position /Nope", "err get position: no object /Nope"},
    {"get active Probe[9]", "err get active: Probe[9]: there are 2 live Probes"},
    {"get active Marker", "err get active: no live Marker"},
    {"get count Probe.x", "err get count: expected a class or tag name, not Probe.x"},
    {"get length Probe.count", "err get length: Probe.count is not a list"},
    {"find Probe.count", "err find: Probe.count holds 3, not an object"},
    {"find Nope", "err find: unknown class Nope (a tag is written with an index: Nope[0])"},

    // Fields and operations that do not take what is given.
    {"set Probe.count \"text\"", "err set: Probe.count: expected integer, not \"text\""},
    {"set Probe.count 99999999999", "err set: Probe.count: expected integer, not 99999999999"},
    {"set Probe.count 99999999999999999999", "err set: the integer 99999999999999999999 is out of range"},
    {"set Probe.count Nope", "err set: unknown class Nope (a tag is written with an index: Nope[0])"},
    {"set Probe.items 3", "err set: Probe.items cannot be set: a list of object reference has no written form"},
    {"set Probe.items[0] /Game", "err set: Probe.items[0]: name the whole items, without an index"},
    {"set Probe.count", "err set: wrong number of arguments (usage: set REF.field VALUE)"},
    {"set Marker.weight 1", "err set: no live Marker (without one only its static fields can be reached)"},
    {"call Probe", "err call: Probe names no member (write Probe.name)"},
    {"call Probe.nothing", "err call: Probe has no operation nothing"},
    {"call /Coins.add", "err call: no component of /Coins has an operation add"},
    {"call Probe.add \"x\"", "err call: Probe.add takes no text argument"},
    {"call Probe.rename", "err call: Probe.rename needs an argument"},
    {"call Probe.add 99999999999", "err call: Probe.add: expected integer, not 99999999999"},
    {"call Probe.add 1e400", "err call: 1e400 is not a number"},
    {"call Probe.point Coin[9]", "err call: Coin[9]: 2 live objects are tagged Coin"},
    {"call Marker.nothing", "err call: no live Marker"},
    {"bound Probe.nothing", "err bound: Probe has no operation nothing"},
};

// Runs every row against a freshly prepared console. The expected answer alone would not show a
// command that did half its work before refusing, so the test also compares a snapshot of the
// state from before and after the line.
class BadLineTest : public ConsoleFixture, public ::testing::WithParamInterface<BadLine> {
protected:
    // Overriding SetUp() replaces the fixture's own, so that one has to be called explicitly, and
    // first, before any line is run.
    void SetUp() override {
        ConsoleFixture::SetUp();
        // Gives the store and the clock values of their own to lose. The rows that write to K
        // would show up as a changed 5 or "t", and a clock already at frame 2 would reveal a reset
        // as well as an advance.
        run({"set store K 5", "set store-text K \"t\"", "frames 2"});
    }
    // What a bad line might have changed.
    std::vector<std::string> state() {
        // Collects the answers to fourteen queries, chosen to cover what the rows try to change:
        // fields of both Probes, a static field that can be read without a live Marker, both kinds
        // of store entry and the global settings. A new row that aims at something else needs its
        // query added here, or a change it makes would go unnoticed.
        auto lines =
            run({"get Probe.count", "get Probe[1].count", "get Probe.step", "get Probe.title", "get Probe.target",
                 "get Probe.items", "get Marker.version", "get store K", "get store-text K", "get timescale",
                 "get framerate", "get scene", "get network", "get Probe.ticks"});
        // Read from the engine directly rather than through a command. A refused `frames` or
        // `wait` that had already run some frames would show here.
        lines.push_back("frame " + std::to_string(engine_.clock().frame()));
        // Covers the row that gives Beta a negative load time. formatDouble() turns the number
        // into text, so it can sit in the same list and be compared with the rest.
        lines.push_back("load time " + formatDouble(engine_.scenes().extraLoadTime("Beta")));
        return lines;
    }
};

TEST_P(BadLineTest, IsRefusedAndChangesNothing) {
    // The queries in state() must not change anything themselves, above all not run a frame, or
    // the two snapshots would differ even for a line that was properly refused.
    const auto before = state();
    // Comparing with a list of exactly one entry also fails a line that gets no answer, or that
    // gets a second one after the error.
    EXPECT_EQ(run({GetParam().line}), std::vector<std::string>{GetParam().answer});
    EXPECT_EQ(state(), before);
}

// Makes a separate test of each row, so one wrong answer does not hide the others. The tests are
// numbered by position in the table, so a row inserted in the middle shifts the numbers of those
// after it.
INSTANTIATE_TEST_SUITE_P(Console, BadLineTest, ::testing::ValuesIn(kBadLines));

}  // namespace
}  // namespace sl::test
