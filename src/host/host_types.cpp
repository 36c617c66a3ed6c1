/*
 * Registers tween, physics and model types by calling each group's own registration function.
 */
#include "host/host_types.h"

#include "host/model_types.h"
#include "host/physics/physics_types.h"
#include "host/tween/tweens.h"

namespace host {

void RegisterHostTypes() {
    RegisterTweenTypes();
    RegisterPhysicsTypes();
    RegisterModelTypes();
}

}  // namespace host
