#include "util/quat_arc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using util::Quat;
using util::QuatArc;

bool BitEqual(Quat a, Quat b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float Length(Quat q) {
    return std::sqrt(Quat::Dot(q, q));
}

// The angle between two rotations in degrees, in double: Quat::Angle reads an arc cosine near 1,
// which cannot tell angles below a few hundredths of a degree apart in float.
double DegreesBetween(Quat a, Quat b) {
    const double sign = Quat::Dot(a, b) < 0 ? -1 : 1;
    const double d[4] = {a.x - sign * b.x, a.y - sign * b.y, a.z - sign * b.z, a.w - sign * b.w};
    const double s[4] = {a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
    double dd = 0;
    double ss = 0;
    for (int i = 0; i < 4; ++i) {
        dd += d[i] * d[i];
        ss += s[i] * s[i];
    }
    return 4 * std::atan2(std::sqrt(dd), std::sqrt(ss)) * 180 / 3.14159265358979323846;
}

struct ArcCase {
    const char* name;
    Quat from;
    Quat to;
    float toleranceDegrees;  // largest angle allowed between At(t) and Slerp
};

// Narrow arcs take the blend (up to 0.01 degrees off the even path), wide ones the prepared
// spherical path (float rounding only); the last two need the shorter way through -to.
const ArcCase kCases[] = {
    {"no turn", Quat::Euler(0, 30, 0), Quat::Euler(0, 30, 0), 1e-3f},
    {"wobble 2 degrees", Quat::Euler(0, 0, -1), Quat::Euler(0, 0, 1), 1e-3f},
    {"wobble 20 degrees", Quat::Euler(-10, 0, 0), Quat::Euler(10, 0, 0), 0.012f},
    {"just wide 21 degrees", Quat::Euler(0, -10.5f, 0), Quat::Euler(0, 10.5f, 0), 0.02f},
    {"quarter turn", Quat::Euler(0, 0, 0), Quat::Euler(0, 90, 0), 0.02f},
    {"three axes", Quat::Euler(10, 20, 30), Quat::Euler(100, -40, 75), 0.02f},
    {"350 degrees the short way", Quat::Euler(0, 0, 0), Quat::Euler(0, 350, 0), 0.012f},
    {"negated end", Quat::Euler(0, 10, 0), Quat{-0.0f, -0.5f, -0.0f, -0.8660254f}, 0.02f},
};

class QuatArcTest : public ::testing::TestWithParam<ArcCase> {};

TEST_P(QuatArcTest, EndsAreExactAndTheWayAgreesWithSlerp) {
    const ArcCase& c = GetParam();
    const QuatArc arc = QuatArc::Between(c.from, c.to);
    EXPECT_GE(Quat::Dot(arc.from, arc.to), 0) << "the end is not on the shorter way";
    EXPECT_NEAR(std::fabs(Quat::Dot(arc.to, c.to)), 1, 1e-6f) << "the end is another rotation";
    EXPECT_TRUE(BitEqual(arc.At(0), c.from));
    EXPECT_TRUE(BitEqual(arc.At(1), arc.to));
    EXPECT_TRUE(BitEqual(arc.At(-0.5f), c.from));
    EXPECT_TRUE(BitEqual(arc.At(1.5f), arc.to));
    for (const float t : {0.001f, 0.1f, 0.21f, 0.5f, 0.79f, 0.9f, 0.999f}) {
        SCOPED_TRACE(t);
        const Quat q = arc.At(t);
        EXPECT_NEAR(Length(q), 1, 1e-5f);
        EXPECT_LE(DegreesBetween(q, Quat::Slerp(c.from, c.to, t)), c.toleranceDegrees);
    }
    // Even speed: the half-way pose is half the turn from either end.
    const double whole = DegreesBetween(c.from, c.to);
    EXPECT_NEAR(DegreesBetween(c.from, arc.At(0.5f)), whole / 2, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Arcs, QuatArcTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(QuatArcTest, OnlyNarrowArcsSkipTheSphericalPath) {
    EXPECT_EQ(QuatArc::Between(Quat::Euler(0, -9, 0), Quat::Euler(0, 9, 0)).halfAngle, 0);
    const QuatArc wide = QuatArc::Between(Quat::Euler(0, 0, 0), Quat::Euler(0, 90, 0));
    EXPECT_NEAR(wide.halfAngle, util::kPi / 4, 1e-5f);
    EXPECT_NEAR(wide.inverseSine, std::sqrt(2.0f), 1e-5f);
}

}  // namespace
