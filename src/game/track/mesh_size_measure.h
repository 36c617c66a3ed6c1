// The unscaled size of a model's mesh bounds, kept with the scene data so that layout code (the
// digit rows of the player and the like items) can read it without walking renderers.
#pragma once

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {
class SkinnedMeshRenderer;
}

class MeshSizeMeasure : public host::Component {
  public:
    // A switch for authoring: when set, the next frame measures `_Mesh` into `size` and clears it.
    bool getSize = false;
    host::Ref<host::SkinnedMeshRenderer> _Mesh;  // the mesh to measure
    // x width, y height, z depth of the mesh bounds in the mesh's own units (before any node
    // scale). It comes with the scene data and is only re-measured through `getSize`.
    util::Vec3 size;

    // Measures when `getSize` is set: clears the switch, then takes the bounds size of `_Mesh`'s
    // shared mesh. Without `_Mesh` (or without a mesh on it) `size` keeps its value.
    void Update() override;

    static void Describe(host::TypeBuilder<MeshSizeMeasure>& t);
};
