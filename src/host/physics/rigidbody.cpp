/*
 * Passes a body's creation and destruction on to its own scene's engine.
 */
#include "host/physics/rigidbody.h"

#include "host/core/engine.h"
#include "host/core/scene_object.h"
#include "host/physics/physics.h"

namespace host {
namespace {

void TellPhysics(SceneObject& object) {
    // When no Physics is found there, the notice is simply dropped.
    if (Physics* physics = object.scene().engine().FindService<Physics>()) {
        physics->BodiesChanged(object);
    }
}

}  // namespace

void Rigidbody::Awake() {
    TellPhysics(gameObject());
}

void Rigidbody::OnDestroy() {
    TellPhysics(gameObject());
}

}  // namespace host
