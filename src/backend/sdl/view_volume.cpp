#include "backend/sdl/view_volume.h"

namespace sdl {

ViewVolume::ViewVolume(const GlMatrix& m, util::Vec3 eye, float maxDistance)
    : bounded_(true), eye_(eye), maxDistance_(maxDistance) {
    // Each plane is the last row of the matrix plus or minus one of the others: a point is
    // inside when w +- x, w +- y and w +- z are all at least zero.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const float s = side == 0 ? 1.0f : -1.0f;
            Plane& p = planes_[static_cast<size_t>(axis * 2 + side)];
            p.normal = {m.at(3, 0) + s * m.at(axis, 0), m.at(3, 1) + s * m.at(axis, 1),
                        m.at(3, 2) + s * m.at(axis, 2)};
            p.offset = m.at(3, 3) + s * m.at(axis, 3);
            const float length = p.normal.Length();
            if (length > 0) {
                p.normal = p.normal / length;
                p.offset /= length;
            }
        }
    }
}

bool ViewVolume::Sees(util::Vec3 centre, float radius) const {
    if (!bounded_) return true;
    if ((centre - eye_).Length() - radius > maxDistance_) return false;
    for (const Plane& p : planes_) {
        if (util::Vec3::Dot(p.normal, centre) + p.offset < -radius) return false;
    }
    return true;
}

}  // namespace sdl
