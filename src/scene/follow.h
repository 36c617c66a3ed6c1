// Keeps its node (the camera) at a fixed offset from a target (the runner), measured from where
// the scene places both: rigidly, copying every move of the target at once, or smoothly, easing
// after it with a critically damped spring whose followed x is held within limits (or at the
// node's starting x). A target that is destroyed leaves the node where it last was.
#pragma once

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "util/math.h"
#include "util/value_range.h"

// When the follow step runs: in Update, in each physics step (FixedUpdate), or in LateUpdate,
// after every other component has moved the target this frame.
enum class FollowMode { EachFrame = 0, EachPhysicsStep = 1, AfterFrameUpdates = 2 };

class Follow : public host::Component {
  public:
    // ---- tuning ----
    FollowMode _Mode = FollowMode::EachFrame;
    bool _Lerp = false;          // smooth following; rigid when false
    bool lockX = false;          // smooth following keeps the node at startX
    float smoothSpeed = 0.125f;  // the smoothing's smooth time, in seconds
    util::MinMaxFloat _XRange;   // limits of the followed x (target x + offset) when smooth

    // ---- references ----
    host::Ref<host::Node> _Target;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // ---- reading the state ----
    // Measured before the first frame: the node's world x, its offset from the target (world
    // space) and the turn from the target's world Euler angles to the node's.
    float StartX() const { return startX; }
    util::Vec3 PositionOffset() const { return posOffset; }
    util::Quat RotationOffset() const { return rotOffset; }
    // Smooth following: the last goal and the smoothing's running velocity.
    util::Vec3 SmoothGoal() const { return targetPos; }
    util::Vec3 SmoothVelocity() const { return velocity; }

    static void Describe(host::TypeBuilder<Follow>& t);

  private:
    // One follow step of dt seconds; nothing without a target.
    void FollowTarget(float dt);
    void FollowSmoothly(host::Node& target, float dt);
    void FollowRigidly(host::Node& target);

    // ---- state (registered) ----
    // Measured before the first frame; values from scene data are overwritten then.
    float startX = 0;
    util::Vec3 posOffset;  // node position - target position, in world space
    util::Quat rotOffset;  // from the node's world Euler angles - the target's
    util::Vec3 velocity;   // the smoothing's running velocity
    util::Vec3 targetPos;  // the last goal of smooth following
    util::Vec3 nextPos;    // the last position smooth following gave
};
