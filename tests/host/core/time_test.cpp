#include "host/core/time.h"

#include <gtest/gtest.h>

namespace {

int FixedSteps(host::Clock& clock, double realDelta) {
    clock.BeginFrame(realDelta);
    int n = 0;
    while (clock.NextFixedStep())
        ++n;
    clock.EndFixedSteps();
    return n;
}

TEST(ClockTest, ScalesGameTimeAndKeepsRealTime) {
    host::Clock clock;
    clock.SetTimeScale(0.5);
    clock.BeginFrame(0.1);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.05);
    EXPECT_DOUBLE_EQ(clock.unscaledDeltaTime(), 0.1);
    clock.SetTimeScale(0);
    clock.BeginFrame(0.1);
    EXPECT_DOUBLE_EQ(clock.time(), 0.05);
    EXPECT_NEAR(clock.unscaledTime(), 0.2, 1e-12);
    EXPECT_EQ(clock.frameCount(), 2);
}

TEST(ClockTest, CapsOneFramesDeltaAndRunsOwedFixedSteps) {
    host::Clock clock;
    EXPECT_EQ(FixedSteps(clock, 1.0 / 60), 0);
    EXPECT_EQ(FixedSteps(clock, 1.0 / 60), 1);  // 0.0333 s: one step of 0.02
    EXPECT_EQ(FixedSteps(clock, 0.02), 1);
    // A hitch of 5 s is capped to a third of a second: 16 or 17 steps, not 250.
    const int steps = FixedSteps(clock, 5.0);
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 17);
    EXPECT_NEAR(clock.deltaTime(), 1.0 / 3.0, 1e-9);
    clock.SetTimeScale(0);
    EXPECT_EQ(FixedSteps(clock, 1.0), 0);
}

TEST(ClockTest, DeltaTimeInsideAFixedStepIsTheFixedStep) {
    host::Clock clock;
    clock.SetFixedDeltaTime(0.01);
    clock.BeginFrame(0.05);
    ASSERT_TRUE(clock.NextFixedStep());
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.01);
    EXPECT_DOUBLE_EQ(clock.time(), 0.01);
    while (clock.NextFixedStep()) {
    }
    clock.EndFixedSteps();
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.05);
}

}  // namespace
