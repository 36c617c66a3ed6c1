#include "host/collider.h"

#include "host/engine.h"
#include "host/physics.h"
#include "host/rigidbody.h"
#include "host/scene_object.h"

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

}  // namespace host
