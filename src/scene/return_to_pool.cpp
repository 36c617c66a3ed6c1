/*
 * Each activation schedules a despawn after _Time seconds, and the despawned flag decides whether
 * that call, or one made through the Despawn operation, still does anything.
 */
#include "scene/return_to_pool.h"

#include "host/core/engine.h"
#include "host/core/pools.h"

void ReturnToPool::OnEnable() {
    Invoke("Despawn", _Time);
    despawned = false;
}

void ReturnToPool::OnDisable() {
    despawned = true;
}

void ReturnToPool::Despawn() {
    if (despawned) return;
    host::Pools::Current().Despawn(_Pool, gameObject());
}

void ReturnToPool::Describe(host::TypeBuilder<ReturnToPool>& t) {
    t.Field("_Pool", &ReturnToPool::_Pool);
    t.Field("_Time", &ReturnToPool::_Time);
    t.Operation("Despawn", &ReturnToPool::Despawn);
}
