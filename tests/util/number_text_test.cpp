#include "util/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using util::FixedText;
using util::GeneralText;

TEST(NumberTextTest, GeneralTextOfFloats) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.2f, "1.2"},
        {2.0f, "2"},
        {0.1f, "0.1"},
        {-1.25f, "-1.25"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {123456.0f, "123456"},
        {16777216.0f, "16777216"},
        {0.0001f, "0.0001"},  // the smallest magnitude written plainly
        {0.00001f, "1E-05"},
        {1e-7f, "1E-07"},
        {-2.5e-6f, "-2.5E-06"},
        {1e15f, "1E+15"},  // the first magnitude with an exponent
        {1.5e16f, "1.5E+16"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralText(c.value), c.text) << c.text;
}

TEST(NumberTextTest, GeneralTextOfDoublesUsesDoubleDigits) {
    EXPECT_EQ(GeneralText(0.1), "0.1");
    EXPECT_EQ(GeneralText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(GeneralText(1e14), "100000000000000");
    EXPECT_EQ(GeneralText(1e15), "1E+15");
    EXPECT_EQ(GeneralText(1.7976931348623157e308), "1.7976931348623157E+308");
    // A float keeps its own shortest digits; widened to double it shows the binary error.
    EXPECT_EQ(GeneralText(0.1f), "0.1");
    EXPECT_EQ(GeneralText(static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(NumberTextTest, GeneralTextOfIntegers) {
    EXPECT_EQ(GeneralText(std::int32_t{-5}), "-5");
    EXPECT_EQ(GeneralText(std::int32_t{1000000}), "1000000");
    EXPECT_EQ(GeneralText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberTextTest, FixedText) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.0, 1, "2.0"},
        {1.56, 1, "1.6"},
        {1.04, 1, "1.0"},
        {-3.0, 1, "-3.0"},
        {-0.04, 1, "-0.0"},  // the sign stays on a value that rounds to zero
        {123.456, 2, "123.46"},
        {1234567.0, 1, "1234567.0"},  // no thousands separators
        {7.7, -1, "8"},
        {0.004, 1, "0.0"},
        {0.96, 0, "1"},
        {std::numeric_limits<double>::quiet_NaN(), 1, "NaN"},
        {-std::numeric_limits<double>::infinity(), 1, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    }
}

// A half of the last place, as written, goes away from zero, whether or not it is exact in
// binary; the digits that follow the half decide nothing else.
TEST(NumberTextTest, FixedTextRoundsWrittenHalvesAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.25, 1, "2.3"},  // exact in binary
        {0.25, 1, "0.3"},      {1.25, 1, "1.3"},      {-2.25, 1, "-2.3"}, {149.5, 0, "150"},
        {0.5, 0, "1"},         {1.5, 0, "2"},         {2.5, 0, "3"},      {-0.5, 0, "-1"},
        {0.15, 1, "0.2"},                          // 0.1499999999999999944 in binary
        {1.95, 1, "2.0"},                          // 1.9499999999999999556 in binary
        {2.675, 2, "2.68"},    {9.95, 1, "10.0"},  // the carry adds a digit
        {99.95, 1, "100.0"},   {0.05, 1, "0.1"},      {0.045, 1, "0.0"},  // the half is one place
                                                                          // further on
        {2.2499999, 1, "2.2"}, {2.2500001, 1, "2.3"}, {-0.05, 1, "-0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    }
}

TEST(NumberTextTest, FixedTextOfAFloatUsesTheFloatDigits) {
    const struct {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.25f, 1, "2.3"},
        {1.15f, 1, "1.2"},  // 1.14999997615814208984375 as a float
        {0.15f, 1, "0.2"},
        {-2.25f, 1, "-2.3"},
        {149.5f, 0, "150"},
        {98765.4321f, 1, "98765.4"},
        {0.1f, 12, "0.100000000000"},  // zeros after the float's own digits
        {std::numeric_limits<float>::infinity(), 1, "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    }
    // Widened to double, the same float shows its binary error, and that rounds down.
    EXPECT_EQ(FixedText(static_cast<double>(1.15f), 1), "1.1");
}

TEST(NumberTextTest, ShiftedFixedTextMovesThePointOfTheWrittenDigits) {
    EXPECT_EQ(util::ShiftedFixedText(1250000.0f, 6, 1), "1.3");
    EXPECT_EQ(util::ShiftedFixedText(1.15e12f, 12, 1), "1.2");  // not exact as a float
    EXPECT_EQ(util::ShiftedFixedText(-3e6f, 6, 1), "-3.0");
    EXPECT_EQ(util::ShiftedFixedText(0.0f, 6, 1), "0.0");
    EXPECT_EQ(util::ShiftedFixedText(5e18f, 15, 1), "5000.0");
}

TEST(NumberTextTest, FixedTextOfHugeValuesIsComplete) {
    const std::string text = FixedText(1.7976931348623157e308, 100);
    EXPECT_EQ(text.size(), 309u + 1u + 100u);
    EXPECT_EQ(text.substr(0, 18), "179769313486231570");
    EXPECT_EQ(text.find_first_not_of('0', 17), 309u);  // the point
}

}  // namespace
