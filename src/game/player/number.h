// The component every digit template carries: which digit it shows and whether its limbs show.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"

class Number : public host::Component {
  public:
    bool showLimbs = false;  // whether the digit shows its limbs
    int _Value = 0;          // the digit the template shows (descriptive; no code reads it)

    // The scene object of the first LimbAnimation in the subtree (this object included, inactive
    // parts too) is activated when showLimbs is set and deactivated otherwise.
    void Awake() override;

    static void Describe(host::TypeBuilder<Number>& t);
};
