#include "host/physics/collider.h"

#include "host/core/engine.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"

namespace host {

Collider::~Collider() {
    // A scene torn down without callbacks still must not leave a dangling entry behind.
    if (physics_ != nullptr) physics_->Unregister(*this);
}

void Collider::OnEnable() {
    gameObject().scene().engine().Service<Physics>().Register(*this);
}

void Collider::OnDisable() {
    if (physics_ != nullptr) physics_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

const WorldShape& Collider::worldShape() const {
    RefreshShape();
    return shape_;
}

const ShapeBounds& Collider::worldBounds() const {
    RefreshShape();
    return bounds_;
}

util::Vec3 Collider::WorldCenter() const {
    // Most volumes sit on their node's origin, which needs no turning (the same point, to the bit).
    if (center.value() == util::Vec3{}) return transform().position();
    return transform().TransformPoint(center);
}

void Collider::FieldChanged() {
    shapeStale_ = true;
    if (physics_ != nullptr) physics_->MarkChanged(*this);
}

void Collider::OnPoseStale() {
    if (physics_ != nullptr) physics_->MarkChanged(*this);
}

void Collider::RefreshShape() const {
    const uint64_t version = transform().poseVersion();
    if (version == shapeVersion_ && !shapeStale_) return;
    shape_ = MakeWorldShape();
    bounds_ = shape_.bounds();
    shapeVersion_ = version;
    shapeStale_ = false;
}

}  // namespace host
