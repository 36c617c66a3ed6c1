// A box-shaped trigger volume: `size` along the object's local axes, around `center`.
#pragma once

#include "host/physics/collider.h"

namespace host {

class BoxCollider : public Collider {
  public:
    // Full edge lengths in local space; the world box is this times the node's lossy scale,
    // turned with the node's world rotation (an oriented box, tested exactly).
    util::Vec3 size = util::Vec3::One();

  protected:
    WorldShape MakeWorldShape() const override;
    util::Vec3 ShapeSize() const override { return size; }
};

}  // namespace host
