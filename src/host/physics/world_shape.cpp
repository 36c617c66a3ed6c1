#include "host/physics/world_shape.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

using util::Vec3;

// Below this, a cross product of two box axes is treated as parallel edges and skipped; the face
// axes already decide such cases.
constexpr float kParallelEpsilon = 1e-6f;

float Component(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Half the length of the box's shadow on an axis.
float ProjectedRadius(const WorldShape& box, Vec3 axis) {
    float r = 0;
    for (int i = 0; i < 3; ++i) {
        r += Component(box.halfExtents, i) * std::fabs(Vec3::Dot(box.axes[i], axis));
    }
    return r;
}

bool SeparatedOn(const WorldShape& a, const WorldShape& b, Vec3 axis, Vec3 delta) {
    const float distance = std::fabs(Vec3::Dot(delta, axis));
    return distance > ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
}

// Two boxes that are not turned: every one of the 15 axes is a world axis (or a zero cross
// product, skipped), and along a world axis the general test computes exactly these numbers.
bool AlignedBoxBox(const WorldShape& a, const WorldShape& b) {
    const Vec3 delta = b.center - a.center;
    const Vec3& ha = a.halfExtents;
    const Vec3& hb = b.halfExtents;
    return std::fabs(delta.x) <= ha.x + hb.x && std::fabs(delta.y) <= ha.y + hb.y &&
           std::fabs(delta.z) <= ha.z + hb.z;
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    if (a.axisAligned && b.axisAligned) return AlignedBoxBox(a, b);
    const Vec3 delta = b.center - a.center;
    for (const Vec3& axis : a.axes) {
        if (SeparatedOn(a, b, axis, delta)) return false;
    }
    for (const Vec3& axis : b.axes) {
        if (SeparatedOn(a, b, axis, delta)) return false;
    }
    for (const Vec3& u : a.axes) {
        for (const Vec3& v : b.axes) {
            const Vec3 axis = Vec3::Cross(u, v);
            if (Vec3::Dot(axis, axis) < kParallelEpsilon) continue;
            if (SeparatedOn(a, b, axis, delta)) return false;
        }
    }
    return true;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    const Vec3 delta = sphere.center - box.center;
    float distanceSq = 0;
    for (int i = 0; i < 3; ++i) {
        const float along = Vec3::Dot(delta, box.axes[i]);
        const float half = Component(box.halfExtents, i);
        const float outside = std::fabs(along) - half;
        if (outside > 0) distanceSq += outside * outside;
    }
    return distanceSq <= sphere.radius * sphere.radius;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    const Vec3 delta = b.center - a.center;
    const float reach = a.radius + b.radius;
    return Vec3::Dot(delta, delta) <= reach * reach;
}

}  // namespace

WorldShape WorldShape::Box(Vec3 center, util::Quat rotation, Vec3 halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    // Most track objects are not turned: skip the three rotations for them.
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) {
        s.axisAligned = false;
        s.axes[0] = rotation * Vec3::Right();
        s.axes[1] = rotation * Vec3::Up();
        s.axes[2] = rotation * Vec3::Forward();
    }
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

ShapeBounds WorldShape::bounds() const {
    if (kind == Kind::Sphere) {
        const Vec3 r{radius, radius, radius};
        return {center - r, center + r};
    }
    // Along the world axes the sums below come to the half sizes themselves, to the bit.
    if (axisAligned) return {center - halfExtents, center + halfExtents};
    const Vec3& a = axes[0];
    const Vec3& b = axes[1];
    const Vec3& c = axes[2];
    const Vec3& h = halfExtents;
    const Vec3 reach{std::fabs(a.x) * h.x + std::fabs(b.x) * h.y + std::fabs(c.x) * h.z,
                     std::fabs(a.y) * h.x + std::fabs(b.y) * h.y + std::fabs(c.y) * h.z,
                     std::fabs(a.z) * h.x + std::fabs(b.z) * h.y + std::fabs(c.z) * h.z};
    return {center - reach, center + reach};
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    const bool aBox = a.kind == WorldShape::Kind::Box;
    const bool bBox = b.kind == WorldShape::Kind::Box;
    if (aBox && bBox) return BoxBox(a, b);
    if (!aBox && !bBox) return SphereSphere(a, b);
    return aBox ? SphereBox(b, a) : SphereBox(a, b);
}

}  // namespace host
