/*
 * Keeps two timelines: BeginFrame moves real time by the whole delta and game time by a capped,
 * scaled one, and NextFixedStep then lets a separate fixed time catch up with game time. The Time
 * accessors look the engine's clock up on each call and narrow its doubles.
 */
#include "host/core/time.h"

#include <algorithm>

#include "host/core/engine.h"

namespace host {

void Clock::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // The cap comes before the scale: a 2 s hitch at scale 0.5 moves game time by 1/6 s, but
    // unscaled time by the full 2 s.
    deltaTime_ = std::min(realDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

bool Clock::NextFixedStep() {
    // From fixed time 0 with game time 0.05 and a step of 0.02, two calls return true and the
    // third false; the 0.01 left over counts towards the next frame.
    if (!IsDue(time_, fixedTime_ + fixedDeltaTime_)) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

float Time::time() {
    return static_cast<float>(Engine::Current().clock().time());
}
float Time::deltaTime() {
    return static_cast<float>(Engine::Current().clock().deltaTime());
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().clock().unscaledTime());
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Current().clock().unscaledDeltaTime());
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Engine::Current().clock().fixedDeltaTime());
}
float Time::timeScale() {
    return static_cast<float>(Engine::Current().clock().timeScale());
}
void Time::SetTimeScale(float scale) {
    Engine::Current().clock().SetTimeScale(scale);
}
long long Time::frameCount() {
    return Engine::Current().clock().frameCount();
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Current().clock().SetTargetFrameRate(fps);
}

}  // namespace host
