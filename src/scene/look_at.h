// Turns its node each frame so that its forward axis points at a target, with the world's up as
// up, then adds a fixed turn in Euler angles (a model whose front is not its +z).
#pragma once

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "util/math.h"

class LookAt : public host::Component {
  public:
    // ---- references ----
    host::Ref<host::Node> _Target;

    // ---- tuning ----
    // With _Lerp set the node is left alone; _LookAtSpeed is kept for scene data but read by
    // nothing.
    bool _Lerp = false;
    float _LookAtSpeed = 10;
    util::Vec3 offset;  // degrees added to the world Euler angles after facing the target

    void Update() override;

    static void Describe(host::TypeBuilder<LookAt>& t);
};
