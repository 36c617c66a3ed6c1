// The turn from one fixed rotation to another, prepared once so that stepping along it (a
// rotation tween, every frame) costs a few multiplications instead of an arc cosine and sines.
#pragma once

#include "util/math.h"

namespace util {

struct QuatArc {
    // Above this dot product of the two ends (a turn of less than about 20 degrees), the
    // normalised straight blend stays within 0.01 degrees of the even-speed spherical path, so
    // it is used.
    static constexpr float kNarrowDot = 0.985f;

    Quat from;
    // The end on the same side as `from` (q and -q are one rotation), so the turn takes the
    // shorter way; this is also the pose At(1) returns.
    Quat to;
    // Half the angle of the turn in radians, and 1 / sin of it; both 0 on a narrow arc.
    float halfAngle = 0;
    float inverseSine = 0;

    static QuatArc Between(Quat from, Quat to);

    // The rotation a fraction t of the way (clamped to [0, 1]). At(0) is `from` and At(1) is
    // `to`, bit for bit; in between it is of unit length (to rounding) and agrees with Quat::Slerp.
    Quat At(float t) const;
};

}  // namespace util
