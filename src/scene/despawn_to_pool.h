// Returns its object to a named pool after a delay, or at once. Thrown likes, floating labels and
// flying coins use it; each Initialize schedules one more return and nothing cancels an earlier
// one.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/core/registry.h"

class DespawnToPool : public host::Component {
  public:
    float _Time = 5;        // default delay of the return, in seconds of game time
    std::string _PoolName;  // the pool that owns this object

    // Schedules BackToPool after _Time seconds.
    void Initialize();
    // Schedules BackToPool after the given seconds, whatever _Time holds.
    void Initialize(float seconds);
    void BackToPool();

    static void Describe(host::TypeBuilder<DespawnToPool>& t);
};
