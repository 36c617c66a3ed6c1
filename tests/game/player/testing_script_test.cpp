/*
 * Sets a number and request flags on a TestingScript, runs one frame, and checks the results and
 * that the flags are cleared.
 */
#include "game/player/testing_script.h"

#include <gtest/gtest.h>

#include "host/engine_fixture.h"

namespace {

class TestingScriptTest : public testing_support::EngineTest {};

TEST_F(TestingScriptTest, EachFlagComputesOnceAndClears) {
    auto* script = Make("Testing")->AddComponent<TestingScript>();
    script->Integer = 407;
    script->FloatingPoint = 1000;
    script->GetIntLog10 = script->GetFloatLog10 = script->GetDigits = true;
    Frames(1);
    // log10(407) is about 2.61 and the fraction is dropped. The digits come highest first.
    EXPECT_EQ(script->IntegerLog10(), 2);
    EXPECT_FLOAT_EQ(script->FloatLog10(), 3);
    EXPECT_EQ(script->Digits(), (std::vector<int>{4, 0, 7}));
    EXPECT_FALSE(script->GetIntLog10 || script->GetFloatLog10 || script->GetDigits);

    script->Integer = -3;
    script->GetIntLog10 = script->GetDigits = true;
    Frames(1);
    EXPECT_EQ(script->IntegerLog10(), 2);  // no integer logarithm: left alone
    // Unlike the logarithm, the digits of 407 are not kept.
    EXPECT_TRUE(script->Digits().empty());
}

}  // namespace
