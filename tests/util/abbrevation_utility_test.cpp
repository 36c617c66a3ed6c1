#include "util/abbrevation_utility.h"

#include <gtest/gtest.h>

namespace {

using util::AbbrevationUtility;

TEST(AbbrevationUtilityTest, TableHoldsNoThousands) {
    ASSERT_EQ(AbbrevationUtility::abbrevations.size(), 4u);
    EXPECT_EQ(AbbrevationUtility::abbrevations.front().threshold, 1'000'000);
    EXPECT_EQ(AbbrevationUtility::abbrevations.front().suffix, "M");
    EXPECT_EQ(AbbrevationUtility::abbrevations.back().threshold, 1'000'000'000'000'000);
    EXPECT_EQ(AbbrevationUtility::abbrevations.back().suffix, "Q");
}

TEST(AbbrevationUtilityTest, AbbreviateNumber) {
    const struct {
        float number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {12.5f, "12.5"},
        {12345, "12345"},
        {999999, "999999"},  // thousands are never shortened
        {-999999, "-999999"},
        {1000000, "1.0M"},
        {1500000, "1.5M"},
        {1949999, "1.9M"},
        {1950000, "2.0M"},  // a written half: away from zero
        {1250000, "1.3M"},  // exact in binary as well
        {-1250000, "-1.3M"},
        {1150000, "1.2M"},   // 1.15 is no float: the written digits decide
        {9950000, "10.0M"},  // the carry adds a digit
        {1.15e12f, "1.2T"},  // the number itself is no float either
        {1249999, "1.2M"},
        {-3000000, "-3.0M"},
        {999999999.0f, "1.0B"},  // as a float it is exactly 1e9: compared in single precision
        {2e9f, "2.0B"},
        {1e12f, "1.0T"},
        {5e15f, "5.0Q"},
        {5e18f, "5000.0Q"},  // beyond Q the leading part grows
        {-7.5e15f, "-7.5Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text) << c.text;
    }
}

}  // namespace
