// Spins its own node at a constant angular speed: each frame its world Euler angles grow by
// _Speed x the frame's game time (so a time scale of 0 stops it).
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

class Rotator : public host::Component {
  public:
    util::Vec3 _Speed;  // degrees per second about x, y and z

    void Update() override;

    static void Describe(host::TypeBuilder<Rotator>& t);
};
