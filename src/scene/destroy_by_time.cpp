/*
 * A delayed call by name ends in DestroyAfterTime, which asks the object's own scene to destroy
 * it; called directly, it skips the delay.
 */
#include "scene/destroy_by_time.h"

#include "host/core/scene.h"

void DestroyByTime::Initialize(float seconds) {
    Invoke("DestroyAfterTime", seconds);
}

void DestroyByTime::DestroyAfterTime() {
    gameObject().scene().Destroy(gameObject());
}

void DestroyByTime::Describe(host::TypeBuilder<DestroyByTime>& t) {
    t.Operation("DestroyAfterTime", &DestroyByTime::DestroyAfterTime);
    t.Operation("Initialize", &DestroyByTime::Initialize);
}
