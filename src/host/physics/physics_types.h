// Registration of the trigger-volume components, so scene data can place them.
#pragma once

namespace host {

// Registers "BoxCollider" and "SphereCollider", each with the shared collider fields center (Vec3)
// and isTrigger (bool) followed by size (Vec3) or radius (float), and "Rigidbody" with isKinematic
// and useGravity (bool). The abstract Collider has no entry of its own: scene data always names a
// shape. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace host
