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
// FixedText(2.0, 1) -> "2.0", FixedText(1.56, 1) -> "1.6".
//
// Rounding works on the number as written, not on its binary value: the value is first taken as
// the shortest decimal that reads back as the same number in its own type (the digits
// GeneralText shows), and that decimal is rounded to `decimals` places, an exact half going away
// from zero. So a payment of 2.25 reads "2.3" and 149.5 at no decimals "150", and a value whose
// binary form lies just below its written half still rounds as written: 0.15 -> "0.2" (the
// double 0.15 is 0.1499999999999999944...), 2.675 at two decimals -> "2.68", -2.25 -> "-2.3".
// A float is read with the float's digits (1.15f -> "1.2", where its widened double would give
// "1.1"). Digits beyond the shortest text are zeros, also for huge values. The sign of a
// negative value stays when it rounds to zero ("-0.0" for -0.04), as the ASCII hyphen-minus.
// Negative `decimals` count as 0 and more than 100 as 100. Not-a-number and infinities read as
// in GeneralText.
std::string FixedText(double value, int decimals);
std::string FixedText(float value, int decimals);

// FixedText of value / 10^shift, made by moving the decimal point of value's own digits, so
// the division adds no binary error of its own: ShiftedFixedText(1250000.0f, 6, 1) -> "1.3".
std::string ShiftedFixedText(float value, int shift, int decimals);

}  // namespace util
