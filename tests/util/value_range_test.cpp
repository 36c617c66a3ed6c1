/*
 * Pins down how the ranges behave in two forms, MinMax held as two ends and MinRange as a start
 * plus a width, over floats, ints and vectors. The tests build ranges from small literal numbers,
 * so each expected result can be worked out by hand. Where draws vary, the global generator is
 * seeded first, which makes a run repeatable. The forms differ in clamping, so an expectation from
 * one type does not carry over to another.
 */
#include "util/value_range.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "util/random.h"

namespace {

using namespace util;

// Enough draws that missing one of five equally likely ints is practically impossible, so
// comparing the set of seen values checks coverage as well as bounds.
constexpr int kDraws = 5000;

TEST(ValueRangeTest, DefaultsAreAllZero) {
    const MinMaxFloat f;
    const MinMaxInt i;
    const MinMaxVector2 v2;
    const MinMaxVector3 v3;
    EXPECT_EQ(f.min, 0.0f);
    EXPECT_EQ(f.max, 0.0f);
    EXPECT_EQ(i.min, 0);
    EXPECT_EQ(i.max, 0);
    EXPECT_EQ(v2.min, Vec2{});
    EXPECT_EQ(v2.max, Vec2{});
    EXPECT_EQ(v3.min, Vec3{});
    EXPECT_EQ(v3.max, Vec3{});

    const MinRangeFloat rf;
    const MinRangeInt ri;
    const MinRangeVector2 rv2;
    const MinRangeVector3 rv3;
    EXPECT_FALSE(rf.useRange || ri.useRange || rv2.useRange || rv3.useRange);
    EXPECT_EQ(rf.min, 0.0f);
    EXPECT_EQ(rf.range, 0.0f);
    EXPECT_EQ(ri.min, 0);
    EXPECT_EQ(ri.range, 0);
    EXPECT_EQ(rv2.min, Vec2{});
    EXPECT_EQ(rv2.range, Vec2{});
    EXPECT_EQ(rv3.min, Vec3{});
    EXPECT_EQ(rv3.range, Vec3{});
}

TEST(ValueRangeTest, MinMaxFloatOperations) {
    const MinMaxFloat r(2, 6);
    EXPECT_FLOAT_EQ(r.range(), 4);
    EXPECT_FLOAT_EQ(r.Mid(), 4);
    EXPECT_FLOAT_EQ(r.Lerp(0.25f), 3);
    // Lerp clamps its argument to 0..1 while LerpUnclamped does not: 1.5 gives the end, 6, in the
    // first and 2 + 4 * 1.5 = 8 in the second.
    EXPECT_FLOAT_EQ(r.Lerp(1.5f), 6);
    EXPECT_FLOAT_EQ(r.Lerp(-1), 2);
    EXPECT_FLOAT_EQ(r.LerpUnclamped(1.5f), 8);
    EXPECT_FLOAT_EQ(r.LerpUnclamped(-1), -2);
    EXPECT_FLOAT_EQ(r.Scale(4), 0.5f);
    EXPECT_FLOAT_EQ(r.Scale(7), 1);
    EXPECT_FLOAT_EQ(r.Scale(0), 0);
}

TEST(ValueRangeTest, MinMaxFloatWithMinAboveMaxIsNotSwapped) {
    const MinMaxFloat r(6, 2);
    EXPECT_FLOAT_EQ(r.range(), -4);
    EXPECT_FLOAT_EQ(r.Lerp(0), 6);
    EXPECT_FLOAT_EQ(r.Lerp(1), 2);
    // Scale divides by the signed width: (3 - 6) / -4 = 0.75.
    EXPECT_FLOAT_EQ(r.Scale(3), 0.75f);
    Random::SeedGlobal(11);
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.random();
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 6.0f);
    }
}

TEST(ValueRangeTest, MinMaxIntRandomNeverYieldsMax) {
    const MinMaxInt r(1, 6);
    EXPECT_EQ(r.range(), 5.0f);
    Random::SeedGlobal(2024);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i)
        seen.insert(r.random());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    // Equal ends leave nothing below the excluded end, yet the draw still gives that value.
    EXPECT_EQ(MinMaxInt(4, 4).random(), 4);
}

// The subtraction wraps before the conversion to float: INT_MAX - INT_MIN is 2^32 - 1, which is -1
// in 32 bits.
TEST(ValueRangeTest, MinMaxIntRangeWrapsIn32Bits) {
    EXPECT_EQ(MinMaxInt(INT_MIN, INT_MAX).range(), -1.0f);
    EXPECT_EQ(MinMaxInt(INT_MAX, INT_MIN).range(), 1.0f);
    EXPECT_EQ(MinMaxInt(10, -5).range(), -15.0f);
}

TEST(ValueRangeTest, MinMaxVectorLerpExtrapolates) {
    const MinMaxVector2 v2({0, 10}, {1, 20});
    EXPECT_EQ(v2.range(), (Vec2{1, 10}));
    // Unlike the float Lerp, the vector one does not clamp: y is 10 + 10 * 2 = 30.
    EXPECT_EQ(v2.Lerp(2), (Vec2{2, 30}));
    EXPECT_EQ(v2.Lerp(-1), (Vec2{-1, 0}));

    const MinMaxVector3 v3({0, 10, -4}, {1, 20, 4});
    EXPECT_EQ(v3.range(), (Vec3{1, 10, 8}));
    EXPECT_EQ(v3.Lerp(2), (Vec3{2, 30, 12}));
    EXPECT_EQ(v3.Lerp(0.5f), (Vec3{0.5f, 15, 0}));
}

// The components are drawn one after another from the global generator in x, y, z order, so a
// generator seeded alike and drawn in that order gives the same vector.
TEST(ValueRangeTest, VectorDrawsTakeComponentsInOrder) {
    const Vec3 lo{0, 10, 100};
    const Vec3 hi{1, 11, 101};
    Random expected(31);
    // Braces evaluate their items left to right, which fixes the draw order; constructor arguments
    // in parentheses would not.
    const Vec3 want{expected.Range(lo.x, hi.x), expected.Range(lo.y, hi.y),
                    expected.Range(lo.z, hi.z)};

    Random::SeedGlobal(31);
    EXPECT_EQ(MinMaxVector3(lo, hi).random(), want);
    // The draw above advanced the global generator, so it must be seeded again to repeat the same
    // numbers.
    Random::SeedGlobal(31);
    EXPECT_EQ(MinRangeVector3(lo, hi - lo).random(), want);

    Random expected2(32);
    const Vec2 want2{expected2.Range(0.0f, 1.0f), expected2.Range(10.0f, 11.0f)};
    Random::SeedGlobal(32);
    EXPECT_EQ(MinMaxVector2({0, 10}, {1, 11}).random(), want2);
    Random::SeedGlobal(32);
    EXPECT_EQ(MinRangeVector2({0, 10}, {1, 1}).random(), want2);
}

TEST(ValueRangeTest, MinRangeVectorsWithoutRangeReturnMin) {
    EXPECT_EQ(MinRangeVector2(false, {1, 2}, {5, 5}).random(), (Vec2{1, 2}));
    EXPECT_EQ(MinRangeVector3(false, {1, 2, 3}, {5, 5, 5}).random(), (Vec3{1, 2, 3}));
    // The constructor without a flag turns useRange on, even for a zero width.
    EXPECT_TRUE(MinRangeVector2(Vec2{}, Vec2{}).useRange);
    EXPECT_TRUE(MinRangeVector3(Vec3{}, Vec3{}).useRange);
}

TEST(ValueRangeTest, MinRangeFloatUsesItsWidth) {
    const MinRangeFloat r(10, 5);
    EXPECT_TRUE(r.useRange);
    EXPECT_FLOAT_EQ(r.Lerp(0.5f), 12.5f);
    EXPECT_FLOAT_EQ(r.Lerp(2), 15);
    EXPECT_FLOAT_EQ(r.Lerp(-2), 10);
    // The second number printed is the width, not the end, 15.
    EXPECT_EQ(r.ToString(), "10 - 5");
    EXPECT_EQ(r.random(), 10.0f);
    EXPECT_EQ(MinRangeFloat(false, 3, 4).random(), 3.0f);
}

TEST(ValueRangeTest, MinRangeIntMaxReadAndWrite) {
    MinRangeInt r(false, 5, 3);
    // max() is min plus range, 5 + 3, whether or not useRange is set.
    EXPECT_EQ(r.max(), 8);
    Random::SeedGlobal(8);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(r.random(), 5);

    // SetMax keeps min and stores the difference, 4 - 5 = -1, so a width may become negative.
    r.SetMax(4);
    EXPECT_EQ(r.min, 5);
    EXPECT_EQ(r.range, -1);
    EXPECT_EQ(r.max(), 4);
}

TEST(ValueRangeTest, MinRangeIntRandomExcludesTheUpperEnd) {
    const MinRangeInt r(5, 3);
    EXPECT_TRUE(r.useRange);
    Random::SeedGlobal(9);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i)
        seen.insert(r.random());
    // The upper end, 5 + 3 = 8, is left out.
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
}

TEST(ValueRangeTest, ToStringUsesTheGeneralForm) {
    EXPECT_EQ(MinMaxFloat(2, 6).ToString(), "2 - 6");
    EXPECT_EQ(MinMaxFloat(0.1f, -1.25f).ToString(), "0.1 - -1.25");
    EXPECT_EQ(MinMaxFloat(1e-7f, 2.5e16f).ToString(), "1E-07 - 2.5E+16");
    EXPECT_EQ(MinMaxInt(-3, 1000000).ToString(), "-3 - 1000000");
    EXPECT_EQ(MinRangeInt(5, -3).ToString(), "5 - -3");
}

}  // namespace
