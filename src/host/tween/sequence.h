// A timeline of tweens and callbacks played as one tween: appended steps follow each other,
// joined steps start with the step before, inserted steps start at a given time.
#pragma once

#include "host/tween/tween.h"

namespace host {

class Object;

class Sequence : public Tween {
  public:
    Sequence() = default;

    // Each step is a tween made by Tweens in the same frame and not yet advanced; it leaves the
    // list of free-running tweens and plays only as part of this sequence (its own delay and loop
    // count stretch its place on the timeline; a forever loop counts as one).
    Sequence& Append(Tween step);
    // Starts with the step appended or inserted last.
    Sequence& Join(Tween step);
    Sequence& Insert(float atSeconds, Tween step);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);
    // The sequence dies silently with this object, and killing tweens by this object kills it.
    Sequence& SetTarget(Object& target);

  private:
    friend class Tweens;
    using Tween::Tween;
};

}  // namespace host
