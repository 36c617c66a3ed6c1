/*
 * Supplies the arithmetic, random draws and text of the range values. Scalar draws go straight to
 * the global generator and vector draws go through DrawBetween, so they share one sequence and the
 * order of calls affects the results. Integer widths and upper ends pass through the wrapping
 * helpers.
 */
#include "util/value_range.h"

#include <cstdint>

#include "util/number_text.h"
#include "util/random.h"

namespace util {

namespace {

// Scene data may hold any ints; wrap like two's complement instead of overflowing.
int WrappingAdd(int a, int b) {
    // Signed overflow is undefined, so the sum is unsigned: INT_MAX + 1 becomes 2^31, which
    // converts back to INT_MIN.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int WrappingSubtract(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

template <class A, class B>
std::string PairText(A first, B second) {
    return GeneralText(first) + " - " + GeneralText(second);
}

// Each draw is its own statement so the x, y, z order is fixed.
Vec2 DrawBetween(Vec2 a, Vec2 b) {
    Random& rng = Random::Global();
    const float x = rng.Range(a.x, b.x);
    const float y = rng.Range(a.y, b.y);
    return {x, y};
}

Vec3 DrawBetween(Vec3 a, Vec3 b) {
    Random& rng = Random::Global();
    const float x = rng.Range(a.x, b.x);
    const float y = rng.Range(a.y, b.y);
    const float z = rng.Range(a.z, b.z);
    return {x, y, z};
}

}  // namespace

float MinMaxFloat::random() const {
    return Random::Global().Range(min, max);
}

float MinMaxFloat::Lerp(float value) const {
    return min + Clamp01(value) * (max - min);
}

float MinMaxFloat::Scale(float value) const {
    return Clamp01((value - min) / (max - min));
}

std::string MinMaxFloat::ToString() const {
    return PairText(min, max);
}

float MinMaxInt::range() const {
    return static_cast<float>(WrappingSubtract(max, min));
}

int MinMaxInt::random() const {
    return Random::Global().Range(min, max);
}

std::string MinMaxInt::ToString() const {
    return PairText(min, max);
}

Vec2 MinMaxVector2::random() const {
    return DrawBetween(min, max);
}

Vec3 MinMaxVector3::random() const {
    return DrawBetween(min, max);
}

float MinRangeFloat::Lerp(float value) const {
    // The width is what survives rounding min + range to float: with min 100000000 and range 1 the
    // sum is still 100000000, so the result stays at min.
    return min + Clamp01(value) * ((min + range) - min);
}

std::string MinRangeFloat::ToString() const {
    return PairText(min, range);
}

int MinRangeInt::max() const {
    return WrappingAdd(min, range);
}

void MinRangeInt::SetMax(int value) {
    // Wrapping here is undone by the wrapping in max(), so max() then returns exactly value.
    range = WrappingSubtract(value, min);
}

int MinRangeInt::random() const {
    // Returning before the draw leaves the shared sequence where it was, so toggling useRange can
    // also change later draws elsewhere.
    if (!useRange) return min;
    return Random::Global().Range(min, max());
}

std::string MinRangeInt::ToString() const {
    return PairText(min, range);
}

Vec2 MinRangeVector2::random() const {
    if (!useRange) return min;
    return DrawBetween(min, min + range);
}

Vec3 MinRangeVector3::random() const {
    if (!useRange) return min;
    return DrawBetween(min, min + range);
}

}  // namespace util
