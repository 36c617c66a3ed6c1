// An end post of the end section: counts the likes thrown at it and, once they reach its
// requirement, pays its winning amount into the player's money of the level and goes away.
#pragma once

#include "game/track/throw_target.h"
#include "host/core/registry.h"
#include "host/render/text3d.h"

// Life: open (counts likes, labels show the amount and the likes still missing) -> complete (the
// requirement met: paid once, later hits ignored) -> destroyed (the money burst destroys the
// object at the end of that frame; DestroyGO, scheduled 0.2 s later, is the fallback).
class EndSystemPost : public ThrowTarget {
  public:
    // ---- tuning (the tile sets the amount and the requirement) ----
    float _WinningAmount = 0;  // money paid when the requirement is met
    float _ReqLikes = 0;       // likes required

    // ---- references ----
    host::Ref<host::Text3D> _WinningAmountTxt;  // shows "$" and the winning amount
    host::Ref<host::Text3D> _LikesTxt;          // shows the likes still missing

    // ---- state others read ----
    float _CurrentLikes = 0;  // likes received so far

    // defScale = the local scale; UpdateInfo().
    void Awake() override;
    // A thrown like (tag "ThrowItem") while open: a light haptic, its value counted
    // (IncreaseCurrentLike), a hit pulse, and the like sent back to its pool at once. Anything
    // else, or any hit once complete, is ignored.
    void OnTriggerEnter(host::Collider& other) override;

    // Rewrites both labels: "$" + the abbreviation of the winning amount truncated toward zero
    // to a 32-bit integer (larger amounts saturate, so they read as 2,147,483,647 does), and the
    // abbreviation of the likes still missing, never below 0. A missing label is skipped.
    void UpdateInfo();
    // Adds the likes and updates the labels. When they reach the requirement the post completes:
    // the player shows the money burst here (which destroys this object), its money of the level
    // grows by the full, untruncated winning amount, and DestroyGO runs 0.2 s later. A post pays
    // once: likes added after completion are counted but pay nothing. Traced as `endpost`.
    void IncreaseCurrentLike(int value);
    // Destroys the post's object (scheduled by name).
    void DestroyGO();

    // The requirement has been met and paid.
    bool Complete() const { return complete; }

    static void Describe(host::TypeBuilder<EndSystemPost>& t);

  private:
    // ---- state (registered) ----
    bool complete = false;  // the requirement has been met and paid
};
