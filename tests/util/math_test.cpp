/*
 * Pins down the conventions of the quaternion type and the limits of the saturating integer
 * helpers. The rotation tests turn known vectors, or compare one rotation with a composed one,
 * within a tolerance because float results carry rounding. The saturating tests compare exactly,
 * since their results are ints.
 */
#include "util/math.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using util::Quat;
using util::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuatTest, YawTurnsForwardToTheRight) {
    // Angles are degrees about x, y and z. Positive yaw takes forward to the right, positive pitch
    // takes it down to -y, and positive roll takes right to up.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3{0, -1, 0});
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
    const Quat q = Quat::Euler(30, 40, 50);
    // A product applies its rightmost factor first: 50 about z, then 30 about x, then 40 about y.
    const Quat composed = Quat::Euler(0, 40, 0) * Quat::Euler(30, 0, 0) * Quat::Euler(0, 0, 50);
    const Vec3 v{0.3f, -0.7f, 1.1f};
    ExpectNear(q * v, composed * v);
}

TEST(QuatTest, EulerReadsBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},    {{45, 0, 0}, {45, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    // The tolerance does not bridge the wrap: an angle of 0 that read back as 359.99 would fail.
    for (const Case& c : cases)
        ExpectNear(Quat::Euler(c.in).EulerAngles(), c.out, 2e-2f);
}

// A quaternion within a float step of unit length is returned as it is; any other is scaled.
TEST(QuatTest, NormalizedScalesAllButTheAlreadyUnit) {
    const Quat unit = Quat::Euler(10, 20, 30);
    const Quat same = unit.Normalized();
    EXPECT_TRUE(same.x == unit.x && same.y == unit.y && same.z == unit.z && same.w == unit.w);
    for (const float scale : {0.5f, 0.999f, 0.99999f, 1.00001f, 1.001f, 3.0f}) {
        SCOPED_TRACE(scale);
        const Quat q =
            Quat{unit.x * scale, unit.y * scale, unit.z * scale, unit.w * scale}.Normalized();
        // The first product is the squared length; the second also shows that scaling kept the
        // direction.
        EXPECT_NEAR(Quat::Dot(q, q), 1, 3e-7f);
        EXPECT_NEAR(Quat::Dot(q, unit), 1, 3e-7f);
    }
    // Zero length leaves nothing to divide by, so the identity's w of 1 is expected.
    const Quat zero = Quat{0, 0, 0, 0}.Normalized();
    EXPECT_EQ(zero.w, 1);
}

}  // namespace

// kMax - 1 plus 5 would overflow a plain int addition and must stop at kMax, while kMin plus kMax
// needs no clamping and gives -1.
TEST(SaturatingAddTest, StopsAtEitherEndOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int a, b, sum;
    } cases[] = {
        {-3, 2, -1},          {kMax - 1, 1, kMax}, {kMax - 1, 5, kMax}, {kMax, kMax, kMax},
        {kMin + 1, -1, kMin}, {kMin, -7, kMin},    {kMin, kMax, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(util::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// A float cannot hold kMax exactly, so 2147483648.0f, one above it, tests the upper edge;
// -2147483648.0f is exactly kMin. NaN has no nearest end and gives 0.
TEST(SaturatingTruncateTest, CutsTowardZeroWithinTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        float v;
        int expected;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {0.0f, 0},
        {3e9f, kMax},
        {-3e9f, kMin},
        {2147483648.0f, kMax},
        {-2147483648.0f, kMin},
        {std::numeric_limits<float>::infinity(), kMax},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(util::SaturatingTruncate(c.v), c.expected) << c.v;
}
