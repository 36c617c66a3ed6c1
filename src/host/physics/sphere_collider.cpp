/*
 * Turns a sphere collider's local fields into its world shape.
 */
#include "host/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "host/core/node.h"

namespace host {

WorldShape SphereCollider::MakeWorldShape() const {
    const Node& node = transform();
    const util::Vec3 s = node.lossyScale();
    // Magnitudes let mirrored axes count: scale (-3, 1, 2) with radius 0.5 gives 1.5.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return WorldShape::Sphere(WorldCenter(), radius.value() * scale);
}

}  // namespace host
