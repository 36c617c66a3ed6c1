/*
 * Between does the costly trigonometry once, and At weighs the two stored ends, choosing its
 * formula by whether halfAngle is zero.
 */
#include "util/quat_arc.h"

namespace util {

QuatArc QuatArc::Between(Quat from, Quat to) {
    QuatArc arc;
    arc.from = from;
    float d = Quat::Dot(from, to);
    if (d < 0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        d = -d;
    }
    arc.to = to;
    // Leaving halfAngle at 0 tells At to blend linearly, and keeps coinciding ends from dividing
    // by a zero sine.
    if (d > kNarrowDot) return arc;
    arc.halfAngle = std::acos(d);
    arc.inverseSine = 1.0f / std::sin(arc.halfAngle);
    return arc;
}

Quat QuatArc::At(float t) const {
    if (t <= 0) return from;
    if (t >= 1) return to;
    float wa = 1 - t;
    float wb = t;
    if (halfAngle > 0) {
        wa = std::sin(wa * halfAngle) * inverseSine;
        wb = std::sin(wb * halfAngle) * inverseSine;
    }
    const Quat q{from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb,
                 from.w * wa + to.w * wb};
    return halfAngle > 0 ? q : q.Normalized();
}

}  // namespace util
