// Returns its object to a named pool a fixed time after every activation, unless the object was
// deactivated (returned by other means) in the meantime.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/core/registry.h"

class ReturnToPool : public host::Component {
  public:
    // ---- tuning ----
    std::string _Pool;  // the pool that owns this object
    float _Time = 0;    // seconds from activation to the return

    void OnEnable() override;
    void OnDisable() override;
    void Despawn();

    // Deactivated since it was last activated.
    bool Despawned() const { return despawned; }

    static void Describe(host::TypeBuilder<ReturnToPool>& t);

  private:
    // ---- state ----
    bool despawned = false;  // deactivated since it was last activated
};
