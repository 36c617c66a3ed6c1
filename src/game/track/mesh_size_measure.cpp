#include "game/track/mesh_size_measure.h"

#include "host/renderer.h"
#include "host/scene_object.h"

void MeshSizeMeasure::Awake() {
    Measure();
}

bool MeshSizeMeasure::Measure() {
    for (const host::Renderer* renderer :
         gameObject().GetComponentsInChildren<host::Renderer>(true)) {
        if (renderer->mesh == nullptr) continue;
        size = renderer->mesh->bounds.size;
        return true;
    }
    return false;
}

void MeshSizeMeasure::Describe(host::TypeBuilder<MeshSizeMeasure>& t) {
    t.Field("size", &MeshSizeMeasure::size);
    t.Operation("Measure", &MeshSizeMeasure::Measure);
}
