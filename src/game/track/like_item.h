// A like item on the track: a signed like count that the runner adds to its own when it runs into
// it. Its digits are a row of the runner's digit templates from the runner's pool. So far the
// count and the digit row; the hand, the minus sign, the colours, the item's own layout and what
// thrown likes do to it come with the track objects.
#pragma once

#include <vector>

#include "game/player/number.h"
#include "host/component.h"
#include "host/node.h"
#include "host/registry.h"

class LikeItem : public host::Component {
  public:
    int _Count = 0;  // the item's signed like count
    int digitCount = 0;
    std::vector<host::Ref<Number>> _NumbersInUse;  // digit objects shown, most significant first
    std::vector<int> _DigitsInUse;                 // digits of |_Count| shown, same order
    host::Ref<host::Node> _DigitParent;            // parent of the digit holders

    // SetNumberModels().
    void Start() override;
    // Brings the digit row up to date with |_Count| (the count itself never changes here), with
    // the runner's templates, pool and gap; without a registered runner nothing is drawn.
    void SetNumberModels();
    bool IsNegative() const { return _Count < 0; }

    static void Describe(host::TypeBuilder<LikeItem>& t);
};
