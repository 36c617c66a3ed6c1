/*
 * Awake records the world position once and LateUpdate writes it back each frame on the held axes.
 */
#include "scene/world_position_lock.h"

#include "host/core/node.h"

void WorldPositionLock::Awake() {
    startPos = transform().position();
}

void WorldPositionLock::LateUpdate() {
    host::Node& self = transform();
    const util::Vec3 now = self.position();
    // With only X held, start (1,2,3) and current (4,5,6) give (1,5,6), so free axes keep this
    // frame's movement.
    pos = startPos;
    if (!X) pos.x = now.x;
    if (!Y) pos.y = now.y;
    if (!Z) pos.z = now.z;
    self.SetPosition(pos);
}

void WorldPositionLock::Describe(host::TypeBuilder<WorldPositionLock>& t) {
    t.Field("X", &WorldPositionLock::X);
    t.Field("Y", &WorldPositionLock::Y);
    t.Field("Z", &WorldPositionLock::Z);
    t.Field("startPos", &WorldPositionLock::startPos);
    t.Field("pos", &WorldPositionLock::pos);
}
