#include "util/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace util {

namespace {

// Decimal exponents (of d.ddd x 10^e) written without an exponent.
constexpr int kLowestPlainExponent = -4;
constexpr int kFirstExponentForm = 15;

// The most decimals FixedText writes.
constexpr int kMaxDecimals = 100;
// Enough for any shortest text, and for the plain form GeneralText writes below 1e15.
constexpr std::size_t kBufferSize = 64;

// The texts of the values that have no digits; empty for finite values.
template <class T>
std::string NonFiniteText(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return {};
}

template <class T>
std::string ShortestScientific(T value) {
    char buffer[kBufferSize];
    const auto result =
        std::to_chars(buffer, buffer + kBufferSize, value, std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

// The decimal exponent of a text such as "-1.25e+07".
int ExponentOf(std::string_view scientific) {
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    const char* first = scientific.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, scientific.data() + scientific.size(), exponent);
    return exponent;
}

template <class T>
std::string GeneralTextOf(T value) {
    std::string special = NonFiniteText(value);
    if (!special.empty()) return special;

    std::string scientific = ShortestScientific(value);
    const int exponent = ExponentOf(scientific);
    if (value == 0 || (exponent >= kLowestPlainExponent && exponent < kFirstExponentForm)) {
        char buffer[kBufferSize];
        const auto result =
            std::to_chars(buffer, buffer + kBufferSize, value, std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    }
    std::replace(scientific.begin(), scientific.end(), 'e', 'E');
    return scientific;
}

// A finite number as the decimal it reads as: the digits of its shortest round-trip text
// (no leading zeros, at least one digit) and the power of ten of the first of them, so
// -1250 is {true, "125", 3} and 0 is {false, "0", 0}.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

template <class T>
Decimal ShortestDecimal(T value) {
    const std::string scientific = ShortestScientific(value);
    Decimal d;
    d.negative = std::signbit(value);
    d.exponent = ExponentOf(scientific);
    for (const char c : std::string_view(scientific).substr(0, scientific.find('e'))) {
        if (c >= '0' && c <= '9') d.digits.push_back(c);
    }
    return d;
}

// Rounds to `decimals` places, a dropped part of exactly one half going away from zero (the
// first dropped digit decides alone: a 5 followed by nothing is the half, anything after it is
// more). The digits that remain may end in zeros; a carry out of the first digit adds one.
void RoundHalfAwayFromZero(Decimal& d, int decimals) {
    const long long keep = static_cast<long long>(d.exponent) + decimals + 1;
    if (keep >= static_cast<long long>(d.digits.size())) return;
    if (keep < 0 || (keep == 0 && d.digits[0] < '5')) {
        d.digits = "0";
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9')
        d.digits[--i] = '0';
    if (i > 0) {
        ++d.digits[i - 1];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
    }
}

// The decimal with exactly `decimals` digits after the point (none and no point for 0).
std::string WriteFixed(const Decimal& d, int decimals) {
    std::string text;
    if (d.negative) text.push_back('-');
    auto digitAt = [&d](long long power) {
        const long long index = d.exponent - power;
        if (index < 0 || index >= static_cast<long long>(d.digits.size())) return '0';
        return d.digits[static_cast<std::size_t>(index)];
    };
    for (long long power = std::max(d.exponent, 0); power >= 0; --power)
        text.push_back(digitAt(power));
    if (decimals == 0) return text;
    text.push_back('.');
    for (long long power = -1; power >= -decimals; --power)
        text.push_back(digitAt(power));
    return text;
}

template <class T>
std::string FixedTextOf(T value, int shift, int decimals) {
    std::string special = NonFiniteText(value);
    if (!special.empty()) return special;

    const int places = std::clamp(decimals, 0, kMaxDecimals);
    Decimal d = ShortestDecimal(value);
    if (value != 0) d.exponent -= shift;
    RoundHalfAwayFromZero(d, places);
    return WriteFixed(d, places);
}

}  // namespace

std::string GeneralText(float value) {
    return GeneralTextOf(value);
}

std::string GeneralText(double value) {
    return GeneralTextOf(value);
}

std::string GeneralText(std::int32_t value) {
    return std::to_string(value);
}

std::string GeneralText(std::int64_t value) {
    return std::to_string(value);
}

std::string FixedText(double value, int decimals) {
    return FixedTextOf(value, 0, decimals);
}

std::string FixedText(float value, int decimals) {
    return FixedTextOf(value, 0, decimals);
}

std::string ShiftedFixedText(float value, int shift, int decimals) {
    return FixedTextOf(value, shift, decimals);
}

}  // namespace util
