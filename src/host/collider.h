// The base of the trigger volumes. A collider counts while it is enabled on an object that is
// active in the hierarchy: it joins the engine's Physics service on OnEnable and leaves it on
// OnDisable, so detection never walks the scene.
//
// A pair of colliders produces OnTriggerEnter once, when it starts to overlap, if at least one of
// the two is a trigger and at least one of them belongs to a body. A collider belongs to the
// Rigidbody on its own object or, failing that, on its nearest ancestor (see rigidbody.h).
#pragma once

#include <cstdint>

#include "host/component.h"
#include "host/world_shape.h"
#include "util/math.h"

namespace host {

class Physics;
class Rigidbody;

class Collider : public Component {
  public:
    ~Collider() override;

    // Centre of the volume in the object's local space (scaled and rotated with the node).
    util::Vec3 center;
    // A trigger reports contacts; a pair of two non-triggers reports nothing.
    bool isTrigger = false;

    // Join and leave the Physics service; a subclass that overrides them must call these too.
    void OnEnable() override;
    void OnDisable() override;

    // The volume in world space, from the node's world position, rotation and lossy scale.
    virtual WorldShape worldShape() const = 0;

    // The body this collider belongs to: the Rigidbody on its object or its nearest ancestor.
    Rigidbody* attachedRigidbody() const;

    // Whether the Physics service currently counts this collider.
    bool registered() const { return physics_ != nullptr; }

  private:
    friend class Physics;
    Physics* physics_ = nullptr;
    uint32_t slot_ = 0;    // index in the service's table while registered
    uint32_t serial_ = 0;  // given anew at each registration; orders pairs and keys their state
};

}  // namespace host
