/*
 * Checks list rotation and shuffling. The shift tests hand a shared three-letter list to ShiftLeft
 * and ShiftRight and look at the contents as well as at which pointer comes back, because a
 * rotated copy and the untouched input are different outcomes. The shuffle tests pass in their own
 * seeded generators, so a result repeats from run to run.
 */
#include "util/list_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using util::Random;
using util::RandomizeList;
using util::ShiftLeft;
using util::ShiftRight;

using List = std::vector<std::string>;

std::shared_ptr<List> Abc() {
    return std::make_shared<List>(List{"a", "b", "c"});
}

TEST(ListUtilTest, ShiftsRotateIntoANewList) {
    const struct {
        int shiftBy;
        List left, right;
    } cases[] = {
        {0, {"a", "b", "c"}, {"a", "b", "c"}},
        {1, {"b", "c", "a"}, {"c", "a", "b"}},
        {2, {"c", "a", "b"}, {"b", "c", "a"}},
    };
    for (const auto& c : cases) {
        const auto input = Abc();
        const auto left = ShiftLeft(input, c.shiftBy);
        const auto right = ShiftRight(input, c.shiftBy);
        EXPECT_EQ(*left, c.left) << c.shiftBy;
        EXPECT_EQ(*right, c.right) << c.shiftBy;
        // Comparing shared pointers compares identity, so even a shift by 0 has to give a new list
        // here.
        EXPECT_NE(left, input);
        EXPECT_NE(right, input);
        EXPECT_EQ(*input, *Abc());
    }
}

TEST(ListUtilTest, ShiftByCountOrMoreReturnsTheSameList) {
    for (const int shiftBy : {3, 4, 100}) {
        const auto input = Abc();
        EXPECT_EQ(ShiftLeft(input, shiftBy), input) << shiftBy;
        EXPECT_EQ(ShiftRight(input, shiftBy), input) << shiftBy;
        EXPECT_EQ(*input, *Abc());
    }
    // The count is 0, so a shift by 0 already reaches it and the input itself comes back, unlike a
    // shift by 0 of three elements.
    const auto empty = std::make_shared<List>();
    EXPECT_EQ(ShiftLeft(empty, 0), empty);
    EXPECT_EQ(ShiftRight(empty, 0), empty);
}

TEST(ListUtilTest, ShiftCallerErrorsThrow) {
    EXPECT_THROW(ShiftLeft(Abc(), -1), std::invalid_argument);
    EXPECT_THROW(ShiftRight(Abc(), -1), std::invalid_argument);
    EXPECT_THROW(ShiftLeft(std::shared_ptr<List>(), 1), std::invalid_argument);
    EXPECT_THROW(ShiftRight(std::shared_ptr<List>(), 1), std::invalid_argument);
}

TEST(ListUtilTest, RandomizeListIsADeterministicPermutation) {
    const std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8};
    Random a(17);
    Random b(17);
    const std::vector<int> first = RandomizeList(input, a);
    // b has the same seed and has not been drawn from, so it replays the draws a just made; using
    // a again would continue its sequence.
    EXPECT_EQ(first, RandomizeList(input, b));
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, input);
    EXPECT_TRUE(RandomizeList(std::vector<int>{}, a).empty());
}

TEST(ListUtilTest, RandomizeListMovesEveryElementToTheFront) {
    constexpr int kTrials = 4000;
    const std::vector<int> input{0, 1, 2, 3};
    Random rng(5);
    int firsts[4] = {};
    for (int i = 0; i < kTrials; ++i)
        ++firsts[RandomizeList(input, rng).front()];
    for (const int count : firsts) {
        // Each value is expected in front 1000 times out of 4000; the bounds come to 800 and 1200,
        // both exclusive.
        EXPECT_GT(count, kTrials / 4 * 8 / 10);
        EXPECT_LT(count, kTrials / 4 * 12 / 10);
    }
}

}  // namespace
