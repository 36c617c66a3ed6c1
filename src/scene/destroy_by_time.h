// Destroys its own object a given time after Initialize (one-off effects copied from templates).
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"

class DestroyByTime : public host::Component {
  public:
    void Initialize(float seconds);
    void DestroyAfterTime();

    static void Describe(host::TypeBuilder<DestroyByTime>& t);
};
