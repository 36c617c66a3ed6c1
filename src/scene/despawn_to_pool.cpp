/*
 * Both Initialize forms queue BackToPool by its name; _PoolName is read only when that call runs,
 * not when it is scheduled.
 */
#include "scene/despawn_to_pool.h"

#include "host/core/engine.h"
#include "host/core/pools.h"

void DespawnToPool::Initialize() {
    Invoke("BackToPool", _Time);
}

void DespawnToPool::Initialize(float seconds) {
    Invoke("BackToPool", seconds);
}

void DespawnToPool::BackToPool() {
    host::Pools::Current().Despawn(_PoolName, gameObject());
}

void DespawnToPool::Describe(host::TypeBuilder<DespawnToPool>& t) {
    t.Field("_Time", &DespawnToPool::_Time);
    t.Field("_PoolName", &DespawnToPool::_PoolName);
    t.Operation("BackToPool", &DespawnToPool::BackToPool);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    t.Operation("Initialize", static_cast<void (DespawnToPool::*)()>(&DespawnToPool::Initialize));
}
