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

// Enough for any double in fixed form with the most decimals FixedText allows.
constexpr int kMaxDecimals = 100;
constexpr std::size_t kBufferSize = 512;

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
    std::string special = NonFiniteText(value);
    if (!special.empty()) return special;

    const int precision = std::clamp(decimals, 0, kMaxDecimals);
    char buffer[kBufferSize];
    const auto result =
        std::to_chars(buffer, buffer + kBufferSize, value, std::chars_format::fixed, precision);
    return std::string(buffer, result.ptr);
}

}  // namespace util
