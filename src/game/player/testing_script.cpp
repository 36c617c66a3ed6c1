/*
 * Runs number experiments on request: Update checks three independent flags, clears each one it
 * finds set and stores the matching result, so one setting gives one calculation. Several flags
 * may be set in the same frame.
 */
#include "game/player/testing_script.h"

#include <cmath>
#include <string>

#include "game/player/digit_models.h"
#include "host/core/log.h"

void TestingScript::Update() {
    if (GetIntLog10) {
        GetIntLog10 = false;
        if (Integer > 0) {
            // 250 gives about 2.4 and is floored to 2, one less than its number of digits. In
            // float, 99999999 would round up to 100000000 and give 8 instead of 7.
            IntegerResult = static_cast<int>(std::floor(std::log10(static_cast<double>(Integer))));
        } else {
            host::Log::Warning("TestingScript: log10 of " + std::to_string(Integer) +
                               " has no integer value");
        }
    }
    if (GetFloatLog10) {
        GetFloatLog10 = false;
        FloatingResult = std::log10(FloatingPoint);
    }
    if (GetDigits) {
        GetDigits = false;
        digits = DigitModels::Digits(Integer);
    }
}

void TestingScript::Describe(host::TypeBuilder<TestingScript>& t) {
    t.Field("GetIntLog10", &TestingScript::GetIntLog10);
    t.Field("GetFloatLog10", &TestingScript::GetFloatLog10);
    t.Field("GetDigits", &TestingScript::GetDigits);
    t.Field("Integer", &TestingScript::Integer);
    t.Field("FloatingPoint", &TestingScript::FloatingPoint);
    t.Field("IntegerResult", &TestingScript::IntegerResult);
    t.Field("FloatingResult", &TestingScript::FloatingResult);
    t.Field("digits", &TestingScript::digits);
}
