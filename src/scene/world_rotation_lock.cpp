/*
 * Stores the node's Euler angles when it wakes and writes all three back on each update, with no
 * per-axis choice.
 */
#include "scene/world_rotation_lock.h"

#include "host/core/node.h"

void WorldRotationLock::Awake() {
    startRot = transform().eulerAngles();
}

void WorldRotationLock::Update() {
    transform().SetEulerAngles(startRot);
}

void WorldRotationLock::Describe(host::TypeBuilder<WorldRotationLock>& t) {
    t.Field("startRot", &WorldRotationLock::startRot);
}
