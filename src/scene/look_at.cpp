#include "scene/look_at.h"

#include <cmath>

namespace {

// The rotation whose forward axis points along `direction` with no roll, so its up stays in the
// vertical plane through the direction. Straight up or down there is no heading to keep, and the
// node faces along world z tipped up or down.
util::Quat FacingWithWorldUp(util::Vec3 direction) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    const float yaw = std::atan2(direction.x, direction.z) * util::kRad2Deg;
    // A positive turn about x tips forward down, so a target above needs a negative one.
    const float pitch = std::atan2(-direction.y, flat) * util::kRad2Deg;
    return util::Quat::Euler(pitch, yaw, 0);
}

}  // namespace

void LookAt::Update() {
    host::Node* target = _Target.get();
    if (target == nullptr || _Lerp) return;
    host::Node& self = transform();
    const util::Vec3 direction = target->position() - self.position();
    // Standing on the target there is no direction to face; keep the last one.
    if (direction.Length() <= 0) return;
    self.SetRotation(FacingWithWorldUp(direction));
    self.SetEulerAngles(self.eulerAngles() + offset);
}

void LookAt::Describe(host::TypeBuilder<LookAt>& t) {
    t.Field("_Target", &LookAt::_Target);
    t.Field("_Lerp", &LookAt::_Lerp);
    t.Field("_LookAtSpeed", &LookAt::_LookAtSpeed);
    t.Field("offset", &LookAt::offset);
}
