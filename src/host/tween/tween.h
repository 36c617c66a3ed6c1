// The caller's handle to a running tween or sequence: chained settings (ease, delay, loops,
// callbacks) and kill. A handle is checked by generation, so it is safe to keep and use after the
// tween has ended: every operation on an ended tween does nothing and IsActive() reads false.
#pragma once

#include <cstdint>

#include "host/tween/ease.h"
#include "util/inline_function.h"

namespace host {

class Tweens;

// A callback kept inline in the tween (captures up to 48 bytes; no heap allocation).
using TweenCallback = util::InlineFunction<void(), 48>;

class Tween {
  public:
    Tween() = default;

    // True while the tween runs, waits out its delay or sits in a sequence that runs.
    bool IsActive() const;

    // Settings take effect when set before the tween's first advance (the frame it was made in).
    Tween& SetEase(Ease ease);
    // Seconds of game time before the tween starts; its start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    // How many times the tween plays; -1 plays forever. Each loop restarts from the start value
    // read when the tween first started. A looping tween never completes on its own.
    Tween& SetLoops(int count);
    // Called after each advance that changed the value.
    Tween& OnUpdate(TweenCallback callback);
    // Called once when the tween reaches its end (or is killed with completion).
    Tween& OnComplete(TweenCallback callback);

    // Ends the tween now. With complete, the value jumps to its end and OnComplete runs first.
    void Kill(bool complete = false);

  protected:
    friend class Tweens;
    Tween(Tweens* owner, uint32_t index, uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    Tweens* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace host
