// Critically damped smoothing toward a goal that may move: a spring that reaches its goal as fast
// as it can without swinging past it (when it starts at rest), stepped exactly for any time step,
// so the path does not depend on the frame rate. The caller keeps the running velocity between
// steps; it is what makes the motion ease in and out instead of jumping when the goal moves.
#pragma once

#include "util/math.h"

namespace util {

// One step of `deltaTime` seconds from current toward target. smoothTime is roughly the time the
// value needs to reach the target (the spring's stiffness is 2 / smoothTime); velocity is read and
// updated. A smoothTime of 0 or less jumps to the target and stops; a step of 0 or less leaves
// both current and velocity as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// The same, each axis on its own with its own component of velocity.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace util
