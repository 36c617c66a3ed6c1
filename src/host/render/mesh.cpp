/*
 * Takes over new vertex arrays and fits the bounding box to them in one pass.
 */
#include "host/render/mesh.h"

#include <algorithm>
#include <utility>

namespace host {

void Mesh::SetGeometry(std::vector<util::Vec3> newPositions, std::vector<util::Vec3> newNormals,
                       std::vector<util::Vec2> newUvs, std::vector<uint32_t> newIndices) {
    positions = std::move(newPositions);
    normals = std::move(newNormals);
    uvs = std::move(newUvs);
    indices = std::move(newIndices);
    ++version_;
    // Returns before front(), which needs at least one vertex.
    if (positions.empty()) {
        bounds = {};
        return;
    }
    util::Vec3 lo = positions.front();
    util::Vec3 hi = lo;
    for (const util::Vec3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and size (2, 4, 6).
    bounds.center = (lo + hi) * 0.5f;
    bounds.size = hi - lo;
}

}  // namespace host
