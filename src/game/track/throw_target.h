// The shared part of the track objects that thrown likes hit (gates, like items, posts and end
// posts): recognising a thrown like among the volumes that enter, sending it back to its pool, and
// the short scale pulse each hit plays, with its least interval between two starts.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "util/math.h"

namespace host {
class Collider;
}
class ThrowItem;

class ThrowTarget : public host::Component {
  public:
    // ---- tuning of the pulse ----
    float gettingHitTime = 0.25f;  // seconds of one hit pulse
    float _GettingHitScale = 1;    // scale factor at the peak of a pulse (scene data)
    float _MinHitInterval = 0.1f;  // least seconds between the starts of two pulses

    // The thrown like whose volume this is: its object must carry the tag "ThrowItem" and a
    // ThrowItem component. Anything else gives nullptr.
    static ThrowItem* ThrownLike(host::Collider& other);
    // Sends a thrown like back to its pool at once (through its DespawnToPool, if it has one).
    static void ReturnToPool(ThrowItem& item);

    // Starts a pulse unless one started less than _MinHitInterval ago; the new pulse replaces
    // the running one.
    void StartHitPulse();
    void StopHitPulse();
    // Game time of the last pulse start, and whether a pulse runs now.
    float LastHitTime() const { return lastHitTime; }
    bool Pulsing() const { return static_cast<bool>(animIE); }
    // The scale a pulse starts from and returns to (taken by each target at creation).
    util::Vec3 RestScale() const { return defScale; }

    // Registers the pulse fields on a derived type, after its own fields.
    template <class T>
    static void DescribePulse(host::TypeBuilder<T>& t) {
        t.Field("gettingHitTime", &ThrowTarget::gettingHitTime);
        t.Field("_GettingHitScale", &ThrowTarget::_GettingHitScale);
        t.Field("_MinHitInterval", &ThrowTarget::_MinHitInterval);
        t.Field("lastHitTime", &ThrowTarget::lastHitTime);
        t.Field("defScale", &ThrowTarget::defScale);
    }

  protected:
    // One pulse: kill the node's tweens (not completing them), rest at defScale, grow to
    // defScale x _GettingHitScale in half the pulse, shrink back in the other half (Linear).
    virtual host::Routine AnimateGettingHit();

    // ---- state each target sets (registered) ----
    util::Vec3 defScale;  // rest scale of the pulse

  private:
    // ---- state (lastHitTime registered) ----
    float lastHitTime = 0;       // game time of the last pulse start
    host::RoutineHandle animIE;  // the pulse now running, if any
};
