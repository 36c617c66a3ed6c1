/*
 * Start measures the offsets between node and target, and _Mode then lets one of the three update
 * callbacks drive FollowTarget with the matching time step. FollowTarget looks the target up anew
 * at each step and hands over to the smooth or the rigid form. Both build on posOffset and
 * rotOffset, which are measured only in Start.
 */
#include "scene/follow.h"

#include "host/core/time.h"
#include "host/core/value_range_traits.h"
#include "util/smooth_damp.h"

void Follow::Start() {
    host::Node& self = transform();
    startX = self.position().x;
    host::Node* target = _Target.get();
    if (target == nullptr) return;
    posOffset = self.position() - target->position();
    // Subtracts angle by angle: a node at yaw 30 and a target at 90 give -60, which FollowRigidly
    // reads back as 300 and adds to 90, giving 390, the same heading as 30.
    rotOffset = util::Quat::Euler(self.eulerAngles() - target->eulerAngles());
}

void Follow::Update() {
    if (_Mode == FollowMode::EachFrame) FollowTarget(host::Time::deltaTime());
}

void Follow::FixedUpdate() {
    if (_Mode == FollowMode::EachPhysicsStep) FollowTarget(host::Time::fixedDeltaTime());
}

void Follow::LateUpdate() {
    if (_Mode == FollowMode::AfterFrameUpdates) FollowTarget(host::Time::deltaTime());
}

void Follow::FollowTarget(float dt) {
    host::Node* target = _Target.get();
    if (target == nullptr) return;
    if (_Lerp) {
        FollowSmoothly(*target, dt);
    } else {
        FollowRigidly(*target);
    }
}

void Follow::FollowSmoothly(host::Node& target, float dt) {
    host::Node& self = transform();
    const util::Vec3 goal = target.position() + posOffset;
    // Only x is limited: target x 4 with offset 1 gives 5, which a range of -3 to 3 holds at 3.
    targetPos = {util::Clamp(goal.x, _XRange.min, _XRange.max), goal.y, goal.z};
    nextPos = util::SmoothDamp(self.position(), targetPos, velocity, smoothSpeed, dt);
    // Replaces x after the smoothing, so targetPos and velocity still carry the unlocked x.
    if (lockX) nextPos.x = startX;
    self.SetPosition(nextPos);
    // Eases toward the offset rotation itself, not the target's rotation combined with it: the
    // camera keeps its own tilt whatever the runner's model does.
    self.SetRotation(util::Quat::Slerp(self.rotation(), rotOffset, util::Clamp01(dt)));
}

void Follow::FollowRigidly(host::Node& target) {
    host::Node& self = transform();
    self.SetPosition(target.position() + posOffset);
    // EulerAngles() already reads each angle back in [0, 360).
    self.SetEulerAngles(target.eulerAngles() + rotOffset.EulerAngles());
}

void Follow::Describe(host::TypeBuilder<Follow>& t) {
    t.Field("_Target", &Follow::_Target);
    t.Field("_Mode", &Follow::_Mode);
    t.Field("_Lerp", &Follow::_Lerp);
    t.Field("lockX", &Follow::lockX);
    t.Field("smoothSpeed", &Follow::smoothSpeed);
    t.Field("_XRange", &Follow::_XRange);
    t.Field("startX", &Follow::startX);
    t.Field("posOffset", &Follow::posOffset);
    t.Field("rotOffset", &Follow::rotOffset);
    t.Field("velocity", &Follow::velocity);
    t.Field("targetPos", &Follow::targetPos);
    t.Field("nextPos", &Follow::nextPos);
}
