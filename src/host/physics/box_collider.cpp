#include "host/physics/box_collider.h"

#include "host/core/node.h"

namespace host {

WorldShape BoxCollider::MakeWorldShape() const {
    const Node& node = transform();
    const util::Vec3 half = util::Vec3::Scale(size, node.lossyScale()) * 0.5f;
    return WorldShape::Box(node.TransformPoint(center), node.rotation(), half);
}

}  // namespace host
