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

void Collider::RefreshShape() const {
    const uint64_t version = transform().poseVersion();
    const util::Vec3 size = ShapeSize();
    if (version == shapeVersion_ && center == shapeCenter_ && size == shapeSize_) return;
    shape_ = MakeWorldShape();
    bounds_ = shape_.bounds();
    shapeVersion_ = version;
    shapeCenter_ = center;
    shapeSize_ = size;
}

}  // namespace host
