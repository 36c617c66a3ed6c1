#include "util/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Steps from `from` toward a still target for `seconds`, in `steps` equal steps.
float Settle(float from, float target, float smoothTime, float seconds, int steps,
             float& velocity) {
    float x = from;
    for (int i = 0; i < steps; ++i)
        x = util::SmoothDamp(x, target, velocity, smoothTime, seconds / static_cast<float>(steps));
    return x;
}

TEST(SmoothDampTest, FollowsTheCriticallyDampedCurveAtAnyFrameRate) {
    // From rest one unit away, after one smooth time (w t = 2): (1 + 2) e^-2 of the way is left.
    const float expected = 3.0f * std::exp(-2.0f);
    for (int steps : {1, 7, 60, 600}) {
        float v = 0;
        EXPECT_NEAR(Settle(1, 0, 0.5f, 0.5f, steps, v), expected, 1e-4f) << steps << " steps";
        // v(t) = -w^2 c t e^(-w t) = -(4 / 0.25) * 0.5 * e^-2
        EXPECT_NEAR(v, -8.0f * std::exp(-2.0f), 1e-3f) << steps << " steps";
    }
}

TEST(SmoothDampTest, FromRestApproachesWithoutPassingTheTarget) {
    float v = 0;
    float x = 10;
    float last = x;
    for (int i = 0; i < 300; ++i) {
        x = util::SmoothDamp(x, 4, v, 0.125f, 1.0f / 60.0f);
        ASSERT_GE(x, 4.0f);
        ASSERT_LE(x, last);
        last = x;
    }
    EXPECT_NEAR(x, 4.0f, 1e-4f);
    EXPECT_NEAR(v, 0.0f, 1e-3f);
}

TEST(SmoothDampTest, KeepsItsVelocityWhenTheGoalMoves) {
    // Moving at speed toward the old goal, a new goal behind does not stop the motion at once.
    float v = 5;
    const float x = util::SmoothDamp(0, -1, v, 1.0f, 0.01f);
    EXPECT_GT(x, 0.0f);
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 5.0f);
}

TEST(SmoothDampTest, NoTimeOrNoSmoothTime) {
    float v = 3;
    EXPECT_EQ(util::SmoothDamp(1, 9, v, 0.2f, 0), 1.0f);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(util::SmoothDamp(1, 9, v, 0, 0.016f), 9.0f);
    EXPECT_EQ(v, 0.0f);
}

TEST(SmoothDampTest, VectorsSmoothEachAxisWithItsOwnVelocity) {
    util::Vec3 v{0, 2, 0};
    float vy = 2;
    float vz = 0;
    const util::Vec3 p = util::SmoothDamp({1, 0, 0}, {0, 0, 5}, v, 0.3f, 0.05f);
    EXPECT_FLOAT_EQ(p.y, util::SmoothDamp(0, 0, vy, 0.3f, 0.05f));
    EXPECT_FLOAT_EQ(p.z, util::SmoothDamp(0, 5, vz, 0.3f, 0.05f));
    EXPECT_FLOAT_EQ(v.y, vy);
    EXPECT_FLOAT_EQ(v.z, vz);
    EXPECT_LT(p.x, 1.0f);
}

}  // namespace
