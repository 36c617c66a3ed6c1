// A gate on the track: raises or lowers the player's range or fire rate by its value. So far the
// kind and value the player reads when it runs through; the label, the colours and what thrown
// likes do to a gate come with the track objects.
#pragma once

#include "game/track/multiplier_type.h"
#include "host/component.h"
#include "host/registry.h"

class Gate : public host::Component {
  public:
    MultiplierType type = MultiplierType::IncreaseRange;
    float value = 0;  // the change, in gate units (the player scales it by its effectiveness)

    static void Describe(host::TypeBuilder<Gate>& t);
};
