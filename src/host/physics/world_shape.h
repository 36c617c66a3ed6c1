// The world-space form of one collider (an oriented box or a sphere), its axis-aligned bounds for
// the broad phase, and the exact overlap test between two shapes. Pure geometry: no scene access.
#pragma once

#include "util/math.h"

namespace host {

// Axis-aligned bounds of a collider shape, used by the broad phase only (min/max corners; not the
// centre-and-size Bounds of meshes and renderers).
struct ShapeBounds {
    util::Vec3 min;
    util::Vec3 max;
};

struct WorldShape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    util::Vec3 center;
    // Box only: the box's local axes in world space (unit length) and its half sizes along them.
    util::Vec3 axes[3] = {util::Vec3::Right(), util::Vec3::Up(), util::Vec3::Forward()};
    util::Vec3 halfExtents;
    // Box only: not turned, so the axes are exactly the world axes.
    bool axisAligned = true;
    // Sphere only.
    float radius = 0;

    static WorldShape Box(util::Vec3 center, util::Quat rotation, util::Vec3 halfExtents);
    static WorldShape Sphere(util::Vec3 center, float radius);

    // The smallest axis-aligned box around the shape (for a rotated box: around all its corners).
    ShapeBounds bounds() const;
};

// Exact test; shapes that touch count as overlapping. Box-box is the oriented-box separating-axis
// test (15 axes; for two boxes that are not turned, the three world axes, which give the same
// answer to the bit), sphere-box clamps the sphere's centre into the box, sphere-sphere compares
// the centre distance with the sum of the radii.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace host
