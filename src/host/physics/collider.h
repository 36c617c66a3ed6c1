// The base of the trigger volumes. A collider counts while it is enabled on an object that is
// active in the hierarchy: it joins the engine's Physics service on OnEnable and leaves it on
// OnDisable, so detection never walks the scene.
//
// A pair of colliders produces OnTriggerEnter once, when it starts to overlap, if at least one of
// the two is a trigger and at least one of them belongs to a body. A collider belongs to the
// Rigidbody on its own object or, failing that, on its nearest ancestor (see rigidbody.h).
#pragma once

#include <cstdint>

#include "host/core/component.h"
#include "host/physics/world_shape.h"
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

    // The volume in world space, from the node's world position, rotation and lossy scale. It is
    // kept between calls and made again only when the world pose, `center` or the volume's own
    // size changed, so a still collider costs next to nothing per physics step.
    const WorldShape& worldShape() const;
    // The axis-aligned box around worldShape(), kept with it.
    const ShapeBounds& worldBounds() const;

    // The body this collider belongs to: the Rigidbody on its object or its nearest ancestor.
    Rigidbody* attachedRigidbody() const;

    // Whether the Physics service currently counts this collider.
    bool registered() const { return physics_ != nullptr; }

  protected:
    // The volume in world space, made from scratch.
    virtual WorldShape MakeWorldShape() const = 0;
    // The volume's own numbers besides `center` (a box's size, a sphere's radius), to tell when
    // the kept shape is stale.
    virtual util::Vec3 ShapeSize() const = 0;

  private:
    friend class Physics;
    // Makes the kept shape anew if it is stale.
    void RefreshShape() const;

    mutable WorldShape shape_;
    mutable ShapeBounds bounds_;
    mutable uint64_t shapeVersion_ = 0;  // the node's pose version the shape was made at; 0: never
    mutable util::Vec3 shapeCenter_;
    mutable util::Vec3 shapeSize_;
    Physics* physics_ = nullptr;
    uint32_t slot_ = 0;    // index in the service's table while registered
    uint32_t serial_ = 0;  // given anew at each registration; orders pairs and keys their state
};

}  // namespace host
