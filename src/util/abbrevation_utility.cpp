#include "util/abbrevation_utility.h"

#include <algorithm>
#include <cmath>

#include "util/number_text.h"

namespace util {

namespace {

constexpr bool ThresholdsAscend() {
    return std::is_sorted(AbbrevationUtility::abbrevations.begin(),
                          AbbrevationUtility::abbrevations.end(),
                          [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
}

// AbbreviateNumber walks the table from the end, so the order is load-bearing.
static_assert(ThresholdsAscend());

// The n of a threshold 10^n; -1 for a threshold that is no power of ten.
constexpr int PowerOfTen(std::int64_t threshold) {
    int n = 0;
    for (; threshold > 1 && threshold % 10 == 0; threshold /= 10)
        ++n;
    return threshold == 1 ? n : -1;
}

// The label moves the decimal point by the threshold's power instead of dividing in binary.
constexpr bool ThresholdsArePowersOfTen() {
    return std::all_of(AbbrevationUtility::abbrevations.begin(),
                       AbbrevationUtility::abbrevations.end(),
                       [](const auto& a) { return PowerOfTen(a.threshold) >= 0; });
}
static_assert(ThresholdsArePowersOfTen());

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
    const float magnitude = std::fabs(number);
    for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it) {
        const auto threshold = static_cast<float>(it->threshold);
        if (magnitude >= threshold) {
            return ShiftedFixedText(number, PowerOfTen(it->threshold), 1) + std::string(it->suffix);
        }
    }
    return GeneralText(number);
}

}  // namespace util
