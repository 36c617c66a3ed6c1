#include "util/random.h"

#include <cmath>

namespace util {

namespace {

// The reference PCG32 multiplier and stream increment.
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;

// 24 random bits map exactly onto the float grid of [0, 1].
constexpr std::uint32_t kValueSteps = (1u << 24) - 1;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    state = 0;
    NextU32();
    state += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(kValueSteps);
}

float Random::Range(float a, float b) {
    // std::lerp is exact at both ends and stays inside [a, b], so both ends really come out.
    return std::lerp(a, b, Value());
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    // Widths are taken in 64 bits: b - a overflows int for far-apart ends.
    if (a < b) {
        const auto width = static_cast<std::uint32_t>(std::int64_t{b} - a);
        return static_cast<int>(std::int64_t{a} + Below(width));
    }
    const auto width = static_cast<std::uint32_t>(std::int64_t{a} - b);
    return static_cast<int>(std::int64_t{b} + 1 + Below(width));
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // Reject the low values that would make the modulo favour small results.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = NextU32();
        if (r >= threshold) return r % bound;
    }
}

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace util
