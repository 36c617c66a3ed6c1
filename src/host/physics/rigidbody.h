// The marker of a moving body. Colliders on its object and on objects below it (up to the next
// Rigidbody) belong to it; a pair needs at least one collider that belongs to a body. There are no
// dynamics: the two flags are kept as scene data only. The marker counts while its component
// exists, whether or not it is enabled.
#pragma once

#include "host/core/component.h"

namespace host {

class Rigidbody final : public Component {
  public:
    bool isKinematic = false;
    bool useGravity = true;

    // A marker that comes or goes changes which body the colliders below it belong to, so the
    // Physics service looks at them again.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace host
