#include <gtest/gtest.h>

#include <vector>

#include "render/FramePacer.h"
#include "render/FrameTimes.h"

namespace sl {
namespace {

TEST(FrameTimes, PercentilesTakeTheNearestRank) {
    const struct {
        std::vector<double> samples;
        double q, expected;
    } cases[] = {
        {{}, 0.5, 0},
        {{7}, 0.99, 7},
        {{3, 1, 2}, 0.5, 2},
        {{4, 1, 3, 2}, 0.5, 2},  // rank 2 of 4
        {{5, 1, 4, 2, 3}, 1, 5},
        {{5, 1, 4, 2, 3}, 0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameTimes::percentile(c.samples, c.q), c.expected) << c.samples.size();
    // A hundred frames and one hitch: the 99th percentile sees it only past 1 in 100.
    std::vector<double> frames(100, 5);
    frames[50] = 40;
    EXPECT_EQ(FrameTimes::percentile(frames, 0.99), 5);
    frames[51] = 40;
    EXPECT_EQ(FrameTimes::percentile(frames, 0.99), 40);
}

TEST(FrameTimes, SummariesAreInMillisecondsAndTheGapBeforeATakeIsLeftOut) {
    FrameTimes times;
    times.add(0.004, -1);     // the first frame ever: no interval
    times.add(0.006, 0.016);
    times.add(0.005, 0.017);
    FrameTimes::Summary s = times.take();
    EXPECT_EQ(s.frames, 3u);
    EXPECT_DOUBLE_EQ(s.workMedian, 5);
    EXPECT_DOUBLE_EQ(s.workMax, 6);
    EXPECT_DOUBLE_EQ(s.intervalMedian, 16);
    EXPECT_DOUBLE_EQ(s.intervalMax, 17);

    times.add(0.005, 3.0);  // spans the pause between two console commands
    times.add(0.005, 0.016);
    s = times.take();
    EXPECT_EQ(s.frames, 2u);
    EXPECT_DOUBLE_EQ(s.intervalMax, 16);
    EXPECT_EQ(times.take().frames, 0u);
}

TEST(FrameTimes, SamplesComeInOrderAndShareTheRecordWithTheSummary) {
    FrameTimes times;
    times.add(0.004, -1);
    times.add(0.006, 0.016);
    times.add(0.005, 0.017);
    FrameTimes::Samples s = times.takeSamples();
    EXPECT_EQ(s.work, (std::vector<double>{0.004, 0.006, 0.005}));
    EXPECT_EQ(s.intervals, (std::vector<double>{0.016, 0.017}));
    EXPECT_EQ(times.take().frames, 0u) << "taken by the samples";

    times.add(0.005, 2.0);  // the gap since the take
    times.add(0.005, 0.016);
    EXPECT_EQ(times.take().frames, 2u);
    EXPECT_TRUE(times.takeSamples().work.empty()) << "taken by the summary";
    times.add(0.005, 2.0);
    EXPECT_TRUE(times.takeSamples().intervals.empty());
}

TEST(FrameTimes, AnEndlessSessionKeepsABoundedRecord) {
    FrameTimes times;
    for (size_t i = 0; i < FrameTimes::maxSamples + 10; ++i) times.add(0.001, 0.016);
    EXPECT_LE(times.take().frames, FrameTimes::maxSamples);
}

// A clock that moves only when the pacer sleeps (landing a little late, as real sleeps
// do) or when a frame's work is simulated, so the schedule is checked exactly.
struct FakeClock {
    FramePacer::Clock::time_point now{std::chrono::seconds(100)};
    std::chrono::microseconds overshoot{300};
    std::vector<FramePacer::Clock::time_point> sleptUntil;

    FramePacer pacer() {
        return FramePacer([this] { return now; },
                          [this](FramePacer::Clock::time_point when) {
                              sleptUntil.push_back(when);
                              if (when > now) now = when + overshoot;
                          });
    }
};

TEST(FramePacer, FramesFallDueOnAFixedScheduleAndALateOneMovesItOn) {
    using namespace std::chrono;
    using namespace std::chrono_literals;
    const double period = 0.010;
    FakeClock clock;
    FramePacer pacer = clock.pacer();
    const auto start = clock.now;

    EXPECT_DOUBLE_EQ(pacer.beginFrame(0.5), 0.5) << "the first frame lasts what it is told";
    clock.now += 4ms;  // the frame's work
    pacer.waitForNext(period);
    EXPECT_EQ(pacer.nextDue(), start + 10ms);

    for (int i = 2; i <= 4; ++i) {  // on time: due exactly a period apart, whatever the overshoot
        const double real = pacer.beginFrame();
        EXPECT_NEAR(real, period, 0.0005) << "frame " << i << " is told the real time since the last";
        clock.now += 4ms;
        pacer.waitForNext(period);
        EXPECT_EQ(pacer.nextDue(), start + i * 10ms) << "frame " << i;
    }

    pacer.beginFrame();
    clock.now += 15ms;  // half a period late: the schedule holds and the next frame starts at once
    pacer.waitForNext(period);
    EXPECT_EQ(pacer.nextDue(), start + 50ms);
    EXPECT_LT(clock.now, start + 60ms);

    pacer.beginFrame();
    const auto late = clock.now + 35ms;  // a long frame, more than a period behind
    clock.now = late;
    pacer.waitForNext(period);
    EXPECT_EQ(pacer.nextDue(), late) << "no burst of frames to catch up";
    pacer.beginFrame();
    pacer.waitForNext(period);
    EXPECT_EQ(pacer.nextDue(), late + 10ms) << "and a fresh schedule from there";
}

TEST(FramePacer, ALeadWakesThatMuchEarlierAndKeepsTheSchedule) {
    using namespace std::chrono_literals;
    const double period = 0.010;
    FakeClock clock;
    FramePacer pacer = clock.pacer();
    const auto start = clock.now;
    pacer.beginFrame();
    clock.now += 4ms;
    pacer.waitForNext(period, 1ms);
    EXPECT_EQ(clock.sleptUntil.back(), start + 9ms) << "woken a lead before the due time";
    EXPECT_EQ(pacer.nextDue(), start + 10ms) << "the due time itself does not move";
    clock.now += 1ms;  // the swap
    pacer.beginFrame();
    clock.now += 4ms;
    pacer.waitForNext(period, 1ms);
    EXPECT_EQ(clock.sleptUntil.back(), start + 19ms) << "the next lead is from the schedule, not from the late start";
    EXPECT_EQ(pacer.nextDue(), start + 20ms);
}

TEST(FramePacer, AnEarlySwapIsHeldToTheDueTimeAndALateOneIsNot) {
    using namespace std::chrono_literals;
    const double period = 0.010;
    FakeClock clock;
    clock.overshoot = 0us;
    FramePacer pacer = clock.pacer();
    const auto start = clock.now;
    pacer.beginFrame();
    clock.now += 4ms;
    pacer.waitForNext(period, 1ms);
    clock.now += 600us;  // a copy shorter than the lead
    pacer.holdUntilDue();
    EXPECT_EQ(clock.now, start + 10ms) << "the swap returns on its due time";

    pacer.beginFrame();
    clock.now += 9500us;  // the frame's work runs past the lead
    pacer.waitForNext(period, 1ms);
    clock.now += 800us;   // and its copy past the due time
    const size_t sleeps = clock.sleptUntil.size();
    pacer.holdUntilDue();
    EXPECT_EQ(clock.sleptUntil.size(), sleeps) << "a late picture is not held back further";
    EXPECT_EQ(clock.now, start + 20ms + 300us);
}

TEST(FramePacer, TheRealClockSleepsUntilTheFrameIsDue) {
    const double period = 0.002;
    FramePacer pacer;
    pacer.beginFrame();
    pacer.waitForNext(period);
    EXPECT_GE(FramePacer::Clock::now(), pacer.nextDue());
}

}  // namespace
}  // namespace sl
