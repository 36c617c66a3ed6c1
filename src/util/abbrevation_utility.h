// Short labels for large numbers ("1.5M", "2.0B"), as gates and posts show their values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

class AbbrevationUtility {
  public:
    struct Abbrevation {
        std::int64_t threshold;
        std::string_view suffix;
    };

    // The thresholds and their suffixes, sorted by threshold. There is deliberately no entry
    // for thousands: numbers below one million are written in full.
    static constexpr std::array<Abbrevation, 4> abbrevations{{
        {1'000'000, "M"},
        {1'000'000'000, "B"},
        {1'000'000'000'000, "T"},
        {1'000'000'000'000'000, "Q"},
    }};

    // The largest threshold t with |number| >= t (compared in single precision) gives
    // number / t with exactly one decimal, then the suffix: 1500000 -> "1.5M",
    // -3000000 -> "-3.0M", 5e18 -> "5000.0Q". The quotient is rounded as FixedText rounds, on
    // the number as written with its decimal point moved (t is a power of ten), an exact half
    // away from zero: 1250000 -> "1.3M", -1250000 -> "-1.3M". Below every threshold the number
    // is written in its default general text form: 999999 -> "999999", 12.5 -> "12.5".
    static std::string AbbreviateNumber(float number);
};

}  // namespace util
