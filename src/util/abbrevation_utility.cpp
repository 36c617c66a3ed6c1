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

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
    const float magnitude = std::fabs(number);
    for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it) {
        const auto threshold = static_cast<float>(it->threshold);
        if (magnitude >= threshold) {
            return FixedText(number / threshold, 1) + std::string(it->suffix);
        }
    }
    return GeneralText(number);
}

}  // namespace util
