// The base of the trigger volumes. A collider counts while it is enabled on an object that is
// active in the hierarchy: it joins the engine's Physics service on OnEnable and leaves it on
// OnDisable, so detection never walks the scene.
//
// A pair of colliders produces OnTriggerEnter once, when it starts to overlap, if at least one of
// the two is a trigger and at least one of them belongs to a body. A collider belongs to the
// Rigidbody on its own object or, failing that, on its nearest ancestor (see rigidbody.h).
//
// The service checks a collider again only when something its volume or its pairs depend on has
// changed: it watches the node's world pose, and the fields below tell it when they are assigned.
#pragma once

#include <cstdint>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/physics/world_shape.h"
#include "util/math.h"

namespace host {

class Collider;
class Physics;
class Rigidbody;

// A field of a collider that its volume or its pairs depend on. It reads and assigns like the
// value it holds; assigning a different value marks the collider changed.
template <class T>
class ColliderField {
  public:
    ColliderField(Collider& owner, T value) : owner_(&owner), value_(value) {}
    ColliderField(const ColliderField&) = delete;
    ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
    ColliderField& operator=(const T& value);

    operator const T&() const { return value_; }
    const T& value() const { return value_; }

  private:
    Collider* owner_;
    T value_;
};

class Collider : public Component, private PoseWatcher {
  public:
    ~Collider() override;

    // Centre of the volume in the object's local space (scaled and rotated with the node).
    ColliderField<util::Vec3> center{*this, {}};
    // A trigger reports contacts; a pair of two non-triggers reports nothing.
    ColliderField<bool> isTrigger{*this, false};

    // Join and leave the Physics service; a subclass that overrides them must call these too.
    void OnEnable() override;
    void OnDisable() override;

    // The volume in world space, from the node's world position, rotation and lossy scale. It is
    // kept between calls and made again only when the world pose or a field of the volume
    // changed, so a still collider costs next to nothing.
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
    // `center` in world space.
    util::Vec3 WorldCenter() const;

  private:
    friend class Physics;
    template <class T>
    friend class ColliderField;

    // A field changed: the kept shape is stale and the service must look at this collider again.
    void FieldChanged();
    void OnPoseStale() override;
    // Makes the kept shape anew if it is stale.
    void RefreshShape() const;

    mutable WorldShape shape_;
    mutable ShapeBounds bounds_;
    mutable uint64_t shapeVersion_ = 0;  // the node's pose version the shape was made at
    mutable bool shapeStale_ = true;     // a field changed since the shape was made
    Physics* physics_ = nullptr;
    uint32_t handle_ = 0;  // the service's handle while registered
    uint32_t serial_ = 0;  // given anew at each registration; orders pairs and keys their state
};

template <class T>
ColliderField<T>& ColliderField<T>::operator=(const T& value) {
    if (value == value_) return *this;
    value_ = value;
    owner_->FieldChanged();
    return *this;
}

}  // namespace host
