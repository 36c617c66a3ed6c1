// A like item on the track: a signed like count shown as a row of the runner's digit models beside
// a like-button model. The runner adds the count to its own when it runs into the item; before
// that, every thrown like that hits the item adds its value to the count.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/player/number.h"
#include "game/track/throw_target.h"
#include "host/core/node.h"
#include "host/core/object.h"
#include "host/core/registry.h"
#include "host/render/material.h"
#include "util/math.h"

namespace host {
class Collider;
class SkinnedMeshRenderer;
}  // namespace host
class MeshSizeMeasure;

// The sign shown always follows `_Count`: below zero a red hand, red digits and the minus sign;
// at zero and above a green hand, blue digits and no minus sign. The digits are copies of the
// runner's templates from the runner's pool (PlayerController::_NumberTemplates, _3DPool), spaced
// by its _DistanceBWDigits; without a registered runner nothing is drawn. The hit pulse fields
// (gettingHitTime, _GettingHitScale, _MinHitInterval, lastHitTime, defScale, animIE) come from
// ThrowTarget.
class LikeItem : public ThrowTarget {
  public:
    // ---- tuning ----
    int _Count = 0;  // the item's signed like count
    // The animation controller given to every digit the item shows (empty: the template's own).
    std::string _Animator;

    // ---- references ----
    host::Ref<host::Node> _DigitParent;                          // parent of the digit holders
    std::vector<std::shared_ptr<host::Material>> redHandMats;    // the hand below zero
    std::vector<std::shared_ptr<host::Material>> greenHandMats;  // the hand at zero and above
    host::Ref<MeshSizeMeasure> _NegativeModel;  // the minus sign, shown only below zero
    host::Ref<host::Node> _LikeBtn;             // the like button's node
    // The like button's renderer; when unset, the first skinned mesh renderer of the item's
    // hierarchy is taken before the first frame. Every other renderer of the item takes the
    // digit colour.
    host::Ref<host::SkinnedMeshRenderer> _LikeBtnMesh;

    // Before the first frame: takes the like button's renderer if unset, measures likeBtnSize,
    // keeps the rest scale for the pulse, hides the minus sign and draws the count.
    void Start() override;
    // A thrown like ("ThrowItem" with a ThrowItem) adds its _Value to the count (saturating at the
    // int range), goes back to its pool, starts the hit pulse and the item redraws. A changed
    // count is traced as `likeitem` {name, count}. Anything else changes nothing.
    void OnTriggerEnter(host::Collider& other) override;

    // Brings the digits up to date with |_Count| (the count itself never changes here), changing
    // the fewest objects: changed digits get fresh copies with the old object's scale and place,
    // new positions get a new levelled holder (no wobble), surplus objects go back to the pool and
    // their holders stay. Every digit restarts, then the row is laid out and coloured.
    void SetNumberModels();
    // The decimal digits of |_Count|, most significant first.
    std::vector<int> GetNewDigits() const;
    // The row in _DigitParent's units, with L = likeBtnSize x, w(i) the digits' scaled widths, m
    // the minus sign's scaled width and D the runner's gap: the cursor starts at -S, S = L/2 +
    // sum(w)/2 + 2Dn (+ m/2 below zero). Below zero the minus sign stands at the cursor (its y
    // kept) and the digits start at m - S. Each holder stands at (centre of its digit, 0, 0) with
    // D after each digit; the like button at (L/6 + cursor + L/2, 0, 0). The minus sign is active
    // exactly below zero.
    void AdjustDigitPositions();
    // Returns every digit shown to the runner's pool and forgets them, so that a later redraw
    // builds a fresh row instead of touching objects the pool may have handed to someone else.
    void DespawnAllNumbers();
    bool IsNegative() const { return _Count < 0; }
    // The row as last drawn: its length, its objects (most significant first), and the like
    // button's size (local scale x its mesh's bounds size) measured at Start.
    int DigitCount() const { return digitCount; }
    const std::vector<host::Ref<Number>>& NumbersInUse() const { return _NumbersInUse; }
    util::Vec3 LikeButtonSize() const { return likeBtnSize; }

    static void Describe(host::TypeBuilder<LikeItem>& t);

  private:
    void Colour();

    // ---- state (digitCount and likeBtnSize registered) ----
    int digitCount = 0;      // digits shown
    util::Vec3 likeBtnSize;  // _LikeBtn's local scale x its mesh's bounds size
    std::vector<host::Ref<Number>> _NumbersInUse;  // digit objects shown, most significant first
    std::vector<int> _DigitsInUse;                 // digits of |_Count| shown, same order
};
