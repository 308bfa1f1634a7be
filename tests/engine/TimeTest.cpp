// The clocks: real and scaled frame durations, the time scale, the frame rate.
#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "core/Application.h"
#include "core/Time.h"

namespace sl::test {

class TimeTest : public EngineFixture {};

TEST_F(TimeTest, ScaledDeltaIsRealDeltaTimesTheScale) {
    const struct {
        double real;
        float scale;
    } frames[] = {{1.0 / 60, 1}, {0.1, 0.5f}, {0.02, 0}, {1.0 / 30, 2}, {0.05, 0.001f}};
    // The clocks are compared with running sums over all frames so far. After two frames the real
    // sum is 1/60 + 0.1, about 0.1167, and the scaled one 1/60 + 0.05, about 0.0667.
    double scaledSum = 0, realSum = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.scale);
        Time::setTimeScale(f.scale);
        const auto before = Time::frameCount();
        engine.runFrame(f.real);
        scaledSum += f.real * f.scale;
        realSum += f.real;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), float(f.real));
        EXPECT_NEAR(Time::deltaTime(), f.real * f.scale, 1e-7);
        EXPECT_NEAR(Time::time(), scaledSum, 1e-9);
        EXPECT_NEAR(Time::realtimeSinceStartup(), realSum, 1e-9);
        EXPECT_EQ(Time::frameCount(), before + 1);
        EXPECT_EQ(Time::timeScale(), f.scale);
    }
}

TEST_F(TimeTest, PhysicsAndTheOtherPhasesRunOnScaledTime) {
    std::vector<double> physics;
    // The connection lasts as long as hook does; if it weren't kept, the slot would be
    // disconnected before the first step.
    const Connection hook = engine.phase(FramePhase::Physics).connect([&](double dt) { physics.push_back(dt); });
    Time::setTimeScale(0.5f);
    step();
    Time::setTimeScale(0);
    step();
    // Two entries show that the phase still runs at scale 0, with a duration of 0, rather than
    // being skipped.
    ASSERT_EQ(physics.size(), 2u);
    EXPECT_NEAR(physics[0], 0.5 / 60, 1e-9);
    EXPECT_EQ(physics[1], 0.0);
}

TEST_F(TimeTest, NegativeOrNonFiniteScaleIsRefusedWithAnError) {
    Time::setTimeScale(0.5f);
    for (float bad : {-1.0f, NAN, INFINITY}) {
        errors.clear();
        Time::setTimeScale(bad);
        EXPECT_EQ(errors.size(), 1u);
        // The refused value must not stick, nor a default take over: the scale set before the loop
        // stays.
        EXPECT_EQ(Time::timeScale(), 0.5f);
    }
}

TEST_F(TimeTest, FrameLastsOneOverTheTargetRateAndSixtiethWithoutTarget) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_DOUBLE_EQ(engine.frameSeconds(), 1.0 / 60);
    Application::setTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_DOUBLE_EQ(engine.frameSeconds(), 1.0 / 30);
    // Thirty frames of 1/30 s make one second on the real clock, so step() uses the duration that
    // frameSeconds() gives.
    step(30);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
    Application::setTargetFrameRate(-1);
    EXPECT_DOUBLE_EQ(engine.frameSeconds(), 1.0 / 60);
    EXPECT_TRUE(Application::isHeadless());
}

}  // namespace sl::test
