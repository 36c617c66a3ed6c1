// Game time and real time. The engine owns one Clock and advances it once a frame; game code
// reads it through the static Time accessors.
#pragma once

namespace host {

// Whether something that ends at `end` on a clock is over at `now`: every wait, delay and timer
// (routines in game and real time, Invoke, delayed Destroy, tween delays, the fixed step) ends on
// the first frame whose time has reached its end. The clock sums frame deltas and game code gives
// waits in single precision, so the two miss each other by rounding and an exact comparison would
// slip a whole frame; the tolerance absorbs that and stays far below any frame, so nothing ends a
// frame early either.
inline constexpr double kDueTolerance = 1e-5;
constexpr bool IsDue(double now, double end) {
    return now >= end - kDueTolerance;
}
// The same for timelines kept in single precision (tweens), without widening on every advance.
constexpr bool IsDue(float now, float end) {
    return now >= end - static_cast<float>(kDueTolerance);
}

class Clock {
  public:
    // Advances one frame by a real delta (seconds); the game delta is the real delta, capped at a
    // third of a second, times the time scale.
    void BeginFrame(double realDelta);
    // Physics steps owed since the last call, at the fixed step; the engine runs them one by one.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    long long frameCount() const { return frameCount_; }
    double timeScale() const { return timeScale_; }
    int targetFrameRate() const { return targetFrameRate_; }

    // A scale of 0 stops game time (and physics steps); real time runs on.
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void SetFixedDeltaTime(double step) { fixedDeltaTime_ = step > 0 ? step : fixedDeltaTime_; }
    // -1 means the platform's default; the backend honours it.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double fixedTime_ = 0;
    double fixedDeltaTime_ = 0.02;
    double maximumDeltaTime_ = 1.0 / 3.0;
    double timeScale_ = 1;
    long long frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

// Static access to the running engine's clock, in the units game code expects (float seconds).
struct Time {
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
    static void SetTargetFrameRate(int fps);
};

}  // namespace host
