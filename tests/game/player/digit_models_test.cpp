/*
 * Checks the splitting of a value into decimal digits, most significant first, and the matching
 * digit count.
 */
#include "game/player/digit_models.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DigitModelsTest, SplitsValuesIntoDecimalDigits) {
    struct Case {
        int value;
        std::vector<int> digits;
    };
    const Case cases[] = {
        {0, {0}},
        {7, {7}},
        {10, {1, 0}},
        {99, {9, 9}},
        {100, {1, 0, 0}},
        {407, {4, 0, 7}},
        {1000000, {1, 0, 0, 0, 0, 0, 0}},
        {INT_MAX, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
        {-5, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DigitModels::Digits(c.value), c.digits) << c.value;
        // A negative value gives no digits, and its digit count is left unchecked; zero still
        // counts as one digit.
        if (c.value >= 0) {
            EXPECT_EQ(DigitModels::DigitCount(c.value), static_cast<int>(c.digits.size()));
        }
    }
}

}  // namespace
