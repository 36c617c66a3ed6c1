// What every renderer of a mesh has: its materials (shared assets, or an instance of its own made
// on first request) and its mesh, whose bounds it reports in world space.
#pragma once

#include <memory>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/bounds.h"
#include "host/render/material.h"
#include "host/render/mesh.h"

namespace host {

class Renderer : public Component {
  public:
    // One material per part of the mesh; usually one.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Mesh> mesh;

    // The first shared material, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first shared material (adds it when the list is empty).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first request and put in place of
    // the shared one, so changing it changes no other renderer. Setting another shared material
    // later makes the next request copy that one. nullptr when the renderer has no material.
    Material* material();

    // The mesh's bounds through this node's world pose: the box around the transformed corners.
    // A renderer without a mesh has empty bounds at its position.
    Bounds bounds() const;

    template <class T>
    static void DescribeRenderer(TypeBuilder<T>& t) {
        t.Field("sharedMaterials", &Renderer::sharedMaterials);
        t.Field("mesh", &Renderer::mesh);
    }

  private:
    std::shared_ptr<Material> instance_;
};

}  // namespace host
