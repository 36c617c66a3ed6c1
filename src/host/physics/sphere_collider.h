// A spherical trigger volume of `radius` around `center`.
#pragma once

#include "host/physics/collider.h"

namespace host {

class SphereCollider : public Collider {
  public:
    // In local units; the world radius uses the largest magnitude of the node's lossy scale, so a
    // sphere stays a sphere under uneven scale.
    ColliderField<float> radius{*this, 0.5f};

  protected:
    WorldShape MakeWorldShape() const override;
};

}  // namespace host
