// A development aid: type values into its fields and set a flag to see the digit rule's results.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"

class TestingScript : public host::Component {
  public:
    // ---- what a developer types in ----
    bool GetIntLog10 = false;    // set: IntegerResult = floor(log10(Integer))
    bool GetFloatLog10 = false;  // set: FloatingResult = log10(FloatingPoint)
    bool GetDigits = false;      // set: digits = the decimal digits of Integer
    int Integer = 0;
    float FloatingPoint = 0;

    // Each frame, each set flag is cleared and its result stored. The logarithm of an Integer
    // of 0 or less has no integer value: IntegerResult is left alone and a warning names it. A
    // negative Integer leaves `digits` empty.
    void Update() override;

    // The results as last computed.
    int IntegerLog10() const { return IntegerResult; }
    float FloatLog10() const { return FloatingResult; }
    const std::vector<int>& Digits() const { return digits; }

    static void Describe(host::TypeBuilder<TestingScript>& t);

  private:
    // ---- state: the results (registered, so an inspector shows them) ----
    int IntegerResult = 0;
    float FloatingResult = 0;
    std::vector<int> digits;
};
