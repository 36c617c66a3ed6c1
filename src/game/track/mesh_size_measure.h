// The unscaled size of a model's mesh bounds, measured once so that layout code (the digit rows
// of the player and the like items) can read it without walking renderers.
#pragma once

#include "host/component.h"
#include "host/registry.h"
#include "util/math.h"

class MeshSizeMeasure : public host::Component {
  public:
    // x width, y height, z depth of the mesh bounds, before any node scale. Scene data may set it;
    // Awake replaces it with the measured size when the object or a descendant has a mesh.
    util::Vec3 size;

    void Awake() override;
    // The bounds size of the first mesh found in the subtree (inactive parts included); returns
    // false and leaves `size` alone when there is none.
    bool Measure();

    static void Describe(host::TypeBuilder<MeshSizeMeasure>& t);
};
