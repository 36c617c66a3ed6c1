// Holds its node at the world coordinates it had at creation on the flagged axes, whatever its
// parents do; the other axes move freely with them. The hold is applied after the frame's
// updates, so it wins over anything that moved the parents this frame.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

class WorldPositionLock : public host::Component {
  public:
    // ---- tuning: the world axes held ----
    bool X = false;
    bool Y = false;
    bool Z = false;

    void Awake() override;
    void LateUpdate() override;

    // The world position at creation, which the flagged axes keep.
    util::Vec3 StartPosition() const { return startPos; }

    static void Describe(host::TypeBuilder<WorldPositionLock>& t);

  private:
    // ---- state (registered) ----
    util::Vec3 startPos;  // the world position at creation
    util::Vec3 pos;       // working value of the last hold
};
