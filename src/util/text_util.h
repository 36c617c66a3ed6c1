// Pure text and colour helpers: white-space removal, HTML colour parsing and comparison, and
// the flat rotation the pattern layout uses.
#pragma once

#include <string>
#include <string_view>

#include "util/math.h"

namespace util {

// `utf8` without any code point that Unicode counts as white space: U+0009-000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F, U+205F and U+3000. Bytes that do
// not form valid UTF-8 are kept as they are, so nothing but white space is ever lost.
std::string RemoveWhitespace(std::string_view utf8);

// Parses an HTML hex colour: RGB, RRGGBB, RGBA or RRGGBBAA digits (either case), with or
// without a leading '#'. Red, green and blue come from the text; alpha is always `alpha`,
// whatever the text says. Text that is not such a colour gives white with that alpha.
Color GetColor(std::string_view hex, double alpha);

// True when both colours give the same six-digit hex RGB text: each channel clamped to 0..1
// and rounded to 8 bits (NaN counts as 0); alpha is ignored.
bool ColorMatchs(Color a, Color b);

// The pattern layout's turn of a point by `radians`: (x cos a - z sin a, x sin a + z cos a, 0).
// The input's y is not used and the result's z is always 0.
Vec3 Rotate(Vec3 v, float radians);

}  // namespace util
