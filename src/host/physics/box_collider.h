// A box-shaped trigger volume: `size` along the object's local axes, around `center`.
#pragma once

#include "host/physics/collider.h"

namespace host {

class BoxCollider : public Collider {
  public:
    // Full edge lengths in local space; the world box is this times the node's lossy scale,
    // turned with the node's world rotation (an oriented box, tested exactly).
    ColliderField<util::Vec3> size{*this, util::Vec3::One()};

  protected:
    WorldShape MakeWorldShape() const override;
};

}  // namespace host
