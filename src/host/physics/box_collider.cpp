/*
 * Builds the oriented world box that Collider keeps and asks for again once pose or fields change.
 */
#include "host/physics/box_collider.h"

#include "host/core/node.h"

namespace host {

WorldShape BoxCollider::MakeWorldShape() const {
    const Node& node = transform();
    // Half extents: an edge of 4 at scale 1.5 gives 6, so 3 each way.
    const util::Vec3 half = util::Vec3::Scale(size.value(), node.lossyScale()) * 0.5f;
    return WorldShape::Box(WorldCenter(), node.rotation(), half);
}

}  // namespace host
