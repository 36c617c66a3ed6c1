// Moves its object in a straight line while enabled; the game controller disables every mover
// of the level when the level ends, which stops the moving track objects.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

class Mover : public host::Component {
  public:
    float _Speed = 0;  // units per second
    util::Vec3 _Dir;   // world-space direction; not normalised

    void Update() override;

    static void Describe(host::TypeBuilder<Mover>& t);
};
