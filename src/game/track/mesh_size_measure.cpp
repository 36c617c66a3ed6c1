/*
 * Copies a mesh's bounds size into a stored field on request; the request flag is cleared first,
 * so a missing mesh is not tried again each frame.
 */
#include "game/track/mesh_size_measure.h"

#include "host/render/skinned_mesh_renderer.h"

void MeshSizeMeasure::Update() {
    if (!getSize) return;
    getSize = false;
    const host::SkinnedMeshRenderer* renderer = _Mesh.get();
    if (renderer == nullptr || renderer->mesh == nullptr) return;
    size = renderer->mesh->bounds.size;
}

void MeshSizeMeasure::Describe(host::TypeBuilder<MeshSizeMeasure>& t) {
    t.Field("getSize", &MeshSizeMeasure::getSize);
    t.Field("_Mesh", &MeshSizeMeasure::_Mesh);
    t.Field("size", &MeshSizeMeasure::size);
}
