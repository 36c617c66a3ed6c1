// Numbers as the game writes them in labels and debug text: the default general form and a
// fixed form with a set count of decimals. Both are locale-independent ('.' as the decimal
// separator, no thousands separators), so a label never changes with the machine's settings.
#pragma once

#include <cstdint>
#include <string>

namespace util {

// The default general text form of a number:
//  - the fewest digits that read back as the same value (1.2f -> "1.2", 2.0f -> "2",
//    0.1f -> "0.1", never "0.100000001");
//  - plain decimal notation for magnitudes from 1e-4 up to (not including) 1e15, and zero
//    (0.0001 -> "0.0001", 123456 -> "123456");
//  - outside that band, one digit before the point and an exponent with a sign and at least two
//    digits (0.00001 -> "1E-05", 1.5e16 -> "1.5E+16");
//  - negative zero keeps its sign ("-0"); not-a-number is "NaN"; infinities are "Infinity" and
//    "-Infinity".
// A float is written with the digits of the float, not of its widened double.
std::string GeneralText(float value);
std::string GeneralText(double value);
std::string GeneralText(std::int32_t value);
std::string GeneralText(std::int64_t value);

// Fixed-point text with exactly `decimals` digits after the point (0 gives no point at all):
// FixedText(2.0, 1) -> "2.0", FixedText(1.56, 1) -> "1.6". The rounding is the C library's
// printf rounding of the exact binary value: halfway cases that are exact in binary go to the
// even digit (FixedText(1.25, 1) -> "1.2", FixedText(0.5, 0) -> "0"), everything else to the
// nearest. Negative `decimals` count as 0 and more than 100 as 100. Not-a-number and infinities
// read as in GeneralText.
std::string FixedText(double value, int decimals);

}  // namespace util
