// Holds its node at the world rotation it had at creation, undoing every turn of its parents each
// frame (a label that stays upright on a spinning object).
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

class WorldRotationLock : public host::Component {
  public:
    void Awake() override;
    void Update() override;

    static void Describe(host::TypeBuilder<WorldRotationLock>& t);

  private:
    // ---- state (registered) ----
    util::Vec3 startRot;  // the world Euler angles at creation, in degrees
};
