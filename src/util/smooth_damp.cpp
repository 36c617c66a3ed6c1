#include "util/smooth_damp.h"

#include <cmath>

namespace util {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0)) return current;
    if (!(smoothTime > 0)) {
        velocity = 0;
        return target;
    }
    // x'' = -2w x' - w^2 x about the target has the closed form
    //   x(t) = (c + (v0 + w c) t) e^(-w t),  v(t) = (v0 - w (v0 + w c) t) e^(-w t)
    // with c the offset from the target at the start of the step.
    const float omega = 2.0f / smoothTime;
    const float decay = std::exp(-omega * deltaTime);
    const float offset = current - target;
    const float drift = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * drift) * decay;
    return target + (offset + drift) * decay;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace util
