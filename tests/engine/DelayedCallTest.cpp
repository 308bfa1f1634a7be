// Delayed and repeating calls of operations by name, on scaled time.
#include <cstdint>
#include <vector>

#include "EngineFixture.h"
#include "core/Time.h"

namespace sl::test {

using Frames = std::vector<std::uint64_t>;

// Schedules calls on the probes of the Stage scene and compares the frames in which they ran with
// the frame of scheduling.
class DelayedCallTest : public EngineFixture {
protected:
    DelayedCallTest() {
        open("Stage");
        // The scene became active at the end of the frame run by open. This frame brings its
        // starts and first updates, whose log entries are then dropped.
        step();
        Probe::log().clear();
    }
    Probe& probe() { return component("/First"); }
    // Schedules from inside an update, as game code does; returns that frame.
    template <class F>
    std::uint64_t inUpdate(F&& schedule) {
        // The callable runs within the step below, so it may capture the caller's locals by
        // reference. The frame returned is the one whose update ran it.
        probe().onNextUpdate(std::forward<F>(schedule));
        step();
        return frame();
    }
};

TEST_F(DelayedCallTest, InvokeRunsOnceAfterTheDelayInScaledSeconds) {
    const struct {
        float delay;
        // One second is 60 frames here, so 0.5 gives 30 and 0.1 gives 6. Delays of 0.001 and 0
        // still wait for the next frame.
        std::uint64_t frames;
    } cases[] = {{1, 60}, {0.5f, 30}, {0.1f, 6}, {0.001f, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        probe().tickFrames.clear();
        const std::uint64_t at = inUpdate([&] { probe().invoke("tick", c.delay); });
        EXPECT_TRUE(probe().isInvoking("tick"));
        // The 20 extra frames would show a second call.
        step(int(c.frames) + 20);
        EXPECT_EQ(probe().tickFrames, (Frames{at + c.frames}));
        EXPECT_FALSE(probe().isInvoking("tick"));
    }
}

TEST_F(DelayedCallTest, DelayZeroScheduledBetweenFramesRunsOnTheNextFrame) {
    probe().invoke("tick", 0);
    const std::uint64_t next = frame() + 1;
    step(3);
    EXPECT_EQ(probe().tickFrames, (Frames{next}));
}

TEST_F(DelayedCallTest, RepeatingCallRunsAfterTheFirstDelayThenEveryIntervalUntilCancelled) {
    const std::uint64_t at = inUpdate([&] { probe().invokeRepeating("tick", 0.5f, 0.25f); });
    // The first run comes 30 frames after scheduling and the others 15 apart; the fifth would be
    // at 90, beyond these 80.
    step(80);
    EXPECT_EQ(probe().tickFrames, (Frames{at + 30, at + 45, at + 60, at + 75}));
    EXPECT_TRUE(probe().isInvoking("tick"));
    probe().cancelInvoke("tick");
    EXPECT_FALSE(probe().isInvoking("tick"));
    // Without the cancel, these frames would hold the runs at 90, 105 and 120.
    step(40);
    EXPECT_EQ(probe().tickFrames.size(), 4u);
}

TEST_F(DelayedCallTest, CancelByNameLeavesOtherNamesAndOtherComponents) {
    Probe& other = component("/Second");
    probe().invoke("tick", 0.1f);
    probe().invoke("ping", 0.1f);
    other.invoke("tick", 0.1f);
    probe().cancelInvoke("tick");
    step(10);
    EXPECT_TRUE(probe().tickFrames.empty());
    // Both calls fall due in the same frame and run in the order they were scheduled.
    EXPECT_EQ(Probe::withoutUpdates(), (std::vector<std::string>{"First.ping", "Second.tick"}));
    EXPECT_EQ(other.tickFrames.size(), 1u);

    probe().invoke("tick", 0.1f);
    probe().invoke("ping", 0.1f);
    probe().cancelInvoke();
    step(10);
    EXPECT_TRUE(probe().tickFrames.empty());
}

TEST_F(DelayedCallTest, UnknownOperationLogsOneErrorAndSchedulesNothing) {
    // Compared with the count before, so calls already pending in the engine do not matter.
    const size_t before = engine.delayedCalls().count();
    probe().invoke("noSuchOperation", 0.1f);
    probe().invokeRepeating("noSuchOperation", 0.1f, 0.1f);
    // One error for each of the two calls above.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("noSuchOperation"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Probe"), std::string::npos) << errors[0];
    EXPECT_EQ(engine.delayedCalls().count(), before);
    EXPECT_FALSE(probe().isInvoking("noSuchOperation"));
}

TEST_F(DelayedCallTest, DelayedCallsStandStillAtTimeScaleZero) {
    Time::setTimeScale(0);
    probe().invoke("tick", 0.5f);
    probe().invokeRepeating("ping", 0.1f, 0.1f);
    // At normal scale 500 frames would be over eight seconds, far past both delays.
    step(500);
    EXPECT_TRUE(probe().tickFrames.empty());
    EXPECT_TRUE(Probe::withoutUpdates().empty());
    Time::setTimeScale(1);
    const std::uint64_t resumed = frame();
    step(40);
    // The whole half second is still to run after the pause, hence 30 frames from the resume.
    EXPECT_EQ(probe().tickFrames, (Frames{resumed + 30}));
}

TEST_F(DelayedCallTest, DelayedRoutineOperationStartsTheRoutine) {
    probe().invoke("blink", 0);
    // The first step starts the routine, which logs "on" at once; the next step carries it on to
    // "off".
    step();
    EXPECT_EQ(Probe::withoutUpdates(), (std::vector<std::string>{"First.blink on"}));
    step();
    EXPECT_EQ(Probe::withoutUpdates(), (std::vector<std::string>{"First.blink on", "First.blink off"}));
}

}  // namespace sl::test
