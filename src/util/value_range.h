// The value-range family: eight plain copyable values holding a pair of bounds, used as tuning
// fields of components (sideways limits, pitch bands, angle bands...). Fields are public, in
// their serialised order, and all zero by default. No invariant is enforced: `min` may exceed
// `max` and `range` may be negative; no operation checks or swaps them.
//
// MinMax* types store both ends; MinRange* types store the lower end and a width, with
// `useRange` saying whether the width is used at all. Every `random()` draws from
// Random::Global() (float draws include both ends, integer draws exclude the upper end), vector
// components in the order x, y, z. ToString() writes numbers in the default general text form.
#pragma once

#include <string>

#include "util/math.h"

namespace util {

struct MinMaxFloat {
    float min = 0;
    float max = 0;

    MinMaxFloat() = default;
    MinMaxFloat(float newmin, float newmax) : min(newmin), max(newmax) {}

    // max - min; negative when min > max.
    float range() const { return max - min; }
    // A uniform float between min and max, both included.
    float random() const;
    float Mid() const { return (min + max) * 0.5f; }
    // min + t * (max - min) with t = value clamped to 0..1: Lerp(0) is min, Lerp(1) is max.
    float Lerp(float value) const;
    // min + (max - min) * value; values outside 0..1 extrapolate.
    float LerpUnclamped(float value) const { return min + (max - min) * value; }
    // Where value lies between min and max, clamped to 0..1: the inverse of Lerp. With
    // min == max the division is by zero: 1 above min, 0 below, NaN at min itself.
    float Scale(float value) const;
    // "min - max", e.g. "2 - 6.5".
    std::string ToString() const;
};

struct MinMaxInt {
    int min = 0;
    int max = 0;

    MinMaxInt() = default;
    MinMaxInt(int newmin, int newmax) : min(newmin), max(newmax) {}

    // max - min taken in 32-bit arithmetic (wrapping, as two's complement does) and then
    // converted to float.
    float range() const;
    // A uniform integer from min included to max excluded, so max itself never comes out
    // (unless min == max, which gives min). With max < min it is drawn from (max, min].
    int random() const;
    std::string ToString() const;
};

struct MinMaxVector2 {
    Vec2 min;
    Vec2 max;

    MinMaxVector2() = default;
    MinMaxVector2(Vec2 minNew, Vec2 maxNew) : min(minNew), max(maxNew) {}

    Vec2 range() const { return max - min; }
    // Each component drawn on its own between the components of min and max, x then y.
    Vec2 random() const;
    // min + (max - min) * value per component; NOT clamped, unlike MinMaxFloat::Lerp.
    Vec2 Lerp(float value) const { return min + (max - min) * value; }
};

struct MinMaxVector3 {
    Vec3 min;
    Vec3 max;

    MinMaxVector3() = default;
    MinMaxVector3(Vec3 minNew, Vec3 maxNew) : min(minNew), max(maxNew) {}

    Vec3 range() const { return max - min; }
    // Each component drawn on its own between the components of min and max, x, y then z.
    Vec3 random() const;
    // min + (max - min) * value per component; NOT clamped, unlike MinMaxFloat::Lerp.
    Vec3 Lerp(float value) const { return min + (max - min) * value; }
};

struct MinRangeFloat {
    bool useRange = false;
    float min = 0;
    // The width above min (not the upper end).
    float range = 0;

    MinRangeFloat() = default;
    // A range in use: useRange is true.
    MinRangeFloat(float newmin, float newrange) : useRange(true), min(newmin), range(newrange) {}
    MinRangeFloat(bool useRangeNew, float newmin, float newrange)
        : useRange(useRangeNew), min(newmin), range(newrange) {}

    // min + t * ((min + range) - min) with t = value clamped to 0..1; useRange is not consulted.
    float Lerp(float value) const;
    // Always min, whatever useRange and range hold.
    float random() const { return min; }
    // "min - range": the second number is the width, e.g. "10 - 5".
    std::string ToString() const;
};

struct MinRangeInt {
    bool useRange = false;
    int min = 0;
    // The width above min (not the upper end).
    int range = 0;

    MinRangeInt() = default;
    // A range in use: useRange is true.
    MinRangeInt(int newmin, int newrange) : useRange(true), min(newmin), range(newrange) {}
    MinRangeInt(bool useRangeNew, int minNew, int rangeNew)
        : useRange(useRangeNew), min(minNew), range(rangeNew) {}

    // The upper end, min + range (32-bit wrapping arithmetic).
    int max() const;
    // Moves the upper end: range becomes value - min, min stays.
    void SetMax(int value);
    // With useRange, a uniform integer from min included to min + range excluded (mirrored to
    // (min + range, min] for a negative range); without it, min.
    int random() const;
    // "min - range": the second number is the width.
    std::string ToString() const;
};

struct MinRangeVector2 {
    bool useRange = false;
    Vec2 min;
    // The width above min, per component.
    Vec2 range;

    MinRangeVector2() = default;
    // A range in use: useRange is true.
    MinRangeVector2(Vec2 minNew, Vec2 rangeNew) : useRange(true), min(minNew), range(rangeNew) {}
    MinRangeVector2(bool useRangeNew, Vec2 minNew, Vec2 rangeNew)
        : useRange(useRangeNew), min(minNew), range(rangeNew) {}

    // With useRange, each component drawn between min's component and that plus range's, x
    // then y; without it, min unchanged (and nothing drawn).
    Vec2 random() const;
};

struct MinRangeVector3 {
    bool useRange = false;
    Vec3 min;
    // The width above min, per component.
    Vec3 range;

    MinRangeVector3() = default;
    // A range in use: useRange is true.
    MinRangeVector3(Vec3 minNew, Vec3 rangeNew) : useRange(true), min(minNew), range(rangeNew) {}
    MinRangeVector3(bool useRangeNew, Vec3 minNew, Vec3 rangeNew)
        : useRange(useRangeNew), min(minNew), range(rangeNew) {}

    // With useRange, each component drawn between min's component and that plus range's, x, y
    // then z; without it, min unchanged (and nothing drawn).
    Vec3 random() const;
};

}  // namespace util
