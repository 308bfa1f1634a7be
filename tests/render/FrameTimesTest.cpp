#include <gtest/gtest.h>

#include <thread>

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

TEST(FrameTimes, AnEndlessSessionKeepsABoundedRecord) {
    FrameTimes times;
    for (size_t i = 0; i < FrameTimes::maxSamples + 10; ++i) times.add(0.001, 0.016);
    EXPECT_LE(times.take().frames, FrameTimes::maxSamples);
}

TEST(FramePacer, FramesFallDueOnAFixedScheduleAndALateOneMovesItOn) {
    using namespace std::chrono;
    const double period = 0.002;
    const auto step = duration_cast<FramePacer::Clock::duration>(duration<double>(period));
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.beginFrame(0.5), 0.5);  // the first frame lasts what it is told
    pacer.waitForNext(period);
    auto due = pacer.nextDue();
    EXPECT_GE(FramePacer::Clock::now(), due);
    for (int i = 0; i < 3; ++i) {  // on time: exactly one period apart, whatever the sleep overshoot
        EXPECT_GT(pacer.beginFrame(), 0);
        pacer.waitForNext(period);
        EXPECT_EQ(pacer.nextDue() - due, step);
        due = pacer.nextDue();
    }
    pacer.beginFrame();
    std::this_thread::sleep_for(milliseconds(10));  // a long frame: five periods late
    const auto late = FramePacer::Clock::now();
    pacer.waitForNext(period);
    EXPECT_GE(pacer.nextDue(), late) << "no burst of frames to catch up";
}

}  // namespace
}  // namespace sl
