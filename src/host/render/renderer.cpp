/*
 * The front of sharedMaterials is the material in use, whether shared or this renderer's own copy;
 * instance_ remembers the copy, so material() can tell them apart.
 */
#include "host/render/renderer.h"

#include <algorithm>

#include "host/core/node.h"

namespace host {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
}

Material* Renderer::material() {
    const std::shared_ptr<Material> current = sharedMaterial();
    if (current == nullptr) return nullptr;
    // SetSharedMaterial leaves instance_ alone, so a newly set material differs from it here and
    // gets a fresh clone.
    if (current != instance_) {
        instance_ = current->Clone();
        sharedMaterials.front() = instance_;
    }
    return instance_.get();
}

Bounds Renderer::bounds() const {
    const Node& node = transform();
    if (mesh == nullptr) return {node.position(), {}};
    const Bounds local = mesh->bounds;
    const util::Vec3 lo = local.min();
    const util::Vec3 hi = local.max();
    util::Vec3 wmin{0, 0, 0};
    util::Vec3 wmax{0, 0, 0};
    // The bits of corner choose the sides: 5 takes hi.x, lo.y, hi.z.
    for (int corner = 0; corner < 8; ++corner) {
        const util::Vec3 p = node.TransformPoint(
            {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
        // Seeding from the first corner matters, as the zeros above would stretch the box to the
        // world origin.
        if (corner == 0) {
            wmin = wmax = p;
            continue;
        }
        wmin = {std::min(wmin.x, p.x), std::min(wmin.y, p.y), std::min(wmin.z, p.z)};
        wmax = {std::max(wmax.x, p.x), std::max(wmax.y, p.y), std::max(wmax.z, p.z)};
    }
    return {(wmin + wmax) * 0.5f, wmax - wmin};
}

}  // namespace host
