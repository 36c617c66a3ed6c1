/*
 * Checks that a seed fixes the generator's sequence and that ranged draws respect their ends. The
 * sequence tests compare raw outputs; the range tests count, bound or average many draws from a
 * fixed seed, so a statistical check gives the same verdict on each run. The global generator is
 * shared state, so its test seeds it before reading from it.
 */
#include "util/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace {

using util::Random;

constexpr int kDraws = 20000;

// The generator is taken by value, so the caller's own does not advance and a second call with it
// yields the same numbers.
std::vector<std::uint32_t> FirstOutputs(Random rng, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(rng.NextU32());
    return out;
}

TEST(RandomTest, SeedDeterminesTheSequence) {
    EXPECT_EQ(FirstOutputs(Random(42), 16), FirstOutputs(Random(42), 16));
    EXPECT_NE(FirstOutputs(Random(42), 16), FirstOutputs(Random(43), 16));
    // Seeds that differ only above the low 32 bits are different seeds, not the same one cut.
    EXPECT_NE(FirstOutputs(Random(42), 16), FirstOutputs(Random(42 + (1ull << 32)), 16));
    EXPECT_NE(FirstOutputs(Random(0), 16), FirstOutputs(Random(~0ull), 16));

    Random rng(42);
    rng.NextU32();
    // Reseeding after a draw has to return to the start of the sequence, with nothing left over
    // from the advanced state.
    rng.Seed(42);
    EXPECT_EQ(FirstOutputs(rng, 16), FirstOutputs(Random(42), 16));
}

TEST(RandomTest, GlobalIsReseededBySeedGlobal) {
    Random::SeedGlobal(7);
    const std::vector<std::uint32_t> first = FirstOutputs(Random::Global(), 8);
    // FirstOutputs copies the generator; draw from the global itself to see that reseeding
    // rewinds it.
    Random::Global().NextU32();
    Random::SeedGlobal(7);
    EXPECT_EQ(first, FirstOutputs(Random::Global(), 8));
    EXPECT_EQ(first, FirstOutputs(Random(7), 8));
}

// The first end can be drawn and the second cannot, unless both are equal: (1, 6) gives 1 to 5,
// and (6, 1) gives 2 to 6.
struct IntCase {
    int a, b;
    int lowest, highest;  // the inclusive band every draw must fall in
};

// Ranges narrow enough that every value in the band should show up in kDraws draws.
TEST(RandomTest, IntRangeExcludesTheUpperEndAndMirrorsReversedEnds) {
    const IntCase cases[] = {
        {1, 6, 1, 5},     // b excluded
        {6, 1, 2, 6},     // reversed: (b, a]
        {-3, 0, -3, -1},  // negative ends
        {4, 5, 4, 4},     // width one
        {9, 9, 9, 9},     // empty: a itself
    };
    for (const IntCase& c : cases) {
        Random rng(1234);
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const int v = rng.Range(c.a, c.b);
            ASSERT_GE(v, c.lowest) << c.a << ".." << c.b;
            ASSERT_LE(v, c.highest) << c.a << ".." << c.b;
            ++seen[v];
        }
        // The map holds one entry per distinct value. As every draw was inside the band, the size
        // equals the band's width only if each value came up, such as 5 entries for 1 to 5.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1))
            << c.a << ".." << c.b;
    }
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
    Random rng(99);
    int counts[5] = {};
    for (int i = 0; i < kDraws; ++i)
        ++counts[rng.Range(0, 5)];
    for (const int count : counts) {
        // The expected count is 20000 / 5 = 4000, and the bounds are 3600 and 4400.
        EXPECT_GT(count, kDraws / 5 * 9 / 10);
        EXPECT_LT(count, kDraws / 5 * 11 / 10);
    }
}

TEST(RandomTest, IntRangeHandlesTheFullSpan) {
    Random rng(5);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The distance between these ends is 2^32 - 1, which does not fit in an int. Both signs
        // must turn up, so a span cut short on one side would be noticed.
        const int v = rng.Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    // With the ends reversed the excluded one is INT_MIN.
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(rng.Range(INT_MAX, INT_MIN), INT_MIN);
}

TEST(RandomTest, FloatDrawsStayInsideTheirEnds) {
    struct Case {
        float a, b;
    } cases[] = {{0, 1}, {2, 6}, {6, 2}, {-1.5f, -1.25f}, {3, 3}};
    for (const Case& c : cases) {
        Random rng(77);
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        double sum = 0;
        for (int i = 0; i < kDraws; ++i) {
            const float v = rng.Range(c.a, c.b);
            // Unlike the int form, both ends are allowed here, so the order of a and b does not
            // matter to the bounds.
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The mean may be off by 2 percent of the width: for 2 to 6 that is 4 plus or minus 0.08.
        // The added 1e-6 keeps the tolerance above zero when both ends are equal.
        EXPECT_NEAR(sum / kDraws, (lo + hi) / 2, (hi - lo) * 0.02 + 1e-6);
    }
}

TEST(RandomTest, ValueCoversZeroToOne) {
    Random rng(3);
    // Each extreme starts at the opposite end, so only real draws can bring it near its goal.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

}  // namespace
